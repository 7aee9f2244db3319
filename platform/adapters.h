// The emulated adapters by number and by name, and their modes as a table:
// the driver numbers a world's parameters and its file record, the names the
// settings and flags take, and each mode's size, without entering it. The
// graphics door (video.h) offers them too; the ground includes only this.
#pragma once

#include <cstdint>
#include <string_view>

// Driver numbers as detection reports them.
constexpr std::int16_t kCga = 1, kMcga = 2, kEga = 3, kEga64 = 4, kEgaMono = 5,
                       kIbm8514 = 6, kHercMono = 7, kAtt400 = 8, kVga = 9, kPc3270 = 10;
constexpr std::int16_t kNoAdapter = -2;

// Settings and the lab's flags: an adapter by its setting name ("vga", "cga",
// ..., "none"); false for an unknown name.
bool AdapterByName(std::string_view name, std::int16_t& driver);
// Reports: the setting name of a driver number ("vga"), "none" for no adapter.
const char* AdapterName(std::int16_t driver);
// The accepted adapter names, for messages: "cga, mcga, ..., none".
const char* AdapterNameList();

// The size and colours of a driver's mode, without entering it: the screen a
// world gets (core/world_screen.h), which the world file's reader checks a
// saved screen against.
struct ModeGeometry {
  std::int16_t width, height, maxColor;
};
// False when the driver lacks the mode. DetectedMode gives the mode that
// DetectGraph would report for a driver.
bool DescribeMode(std::int16_t driver, std::int16_t mode, ModeGeometry& geometry);
std::int16_t DetectedMode(std::int16_t driver);
