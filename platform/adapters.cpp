// The emulated adapters: their names, the modes each driver offers, the mode
// detection reports, and each mode's default palette.
#include "platform/adapters.h"

#include <cstddef>
#include <iterator>

#include "platform/platform_local.h"
#include "platform/video.h"

namespace surface {
namespace {

// Looked up by the driver and mode pair, so mode numbers need not start at 0: kEgaMono has only
// mode 3. The last field is the highest colour index, not a count: 3 means four colours.
constexpr Mode kModes[] = {
    {kCga, 0, 320, 200, 3},      {kCga, 1, 320, 200, 3},      {kCga, 2, 320, 200, 3},
    {kCga, 3, 320, 200, 3},      {kCga, 4, 640, 200, 1},      {kMcga, 0, 320, 200, 3},
    {kMcga, 1, 320, 200, 3},     {kMcga, 2, 320, 200, 3},     {kMcga, 3, 320, 200, 3},
    {kMcga, 4, 640, 200, 1},     {kMcga, 5, 640, 480, 1},     {kEga, 0, 640, 200, 15},
    {kEga, 1, 640, 350, 15},     {kEga64, 0, 640, 200, 15},   {kEga64, 1, 640, 350, 3},
    {kEgaMono, 3, 640, 350, 1},  {kIbm8514, 0, 640, 480, 255}, {kIbm8514, 1, 1024, 768, 255},
    {kHercMono, 0, 720, 348, 1}, {kAtt400, 0, 320, 200, 3},   {kAtt400, 1, 320, 200, 3},
    {kAtt400, 2, 320, 200, 3},   {kAtt400, 3, 320, 200, 3},   {kAtt400, 4, 640, 200, 1},
    {kAtt400, 5, 640, 400, 1},   {kVga, 0, 640, 200, 15},     {kVga, 1, 640, 350, 15},
    {kVga, 2, 640, 480, 15},     {kPc3270, 0, 720, 350, 1},
};

struct Adapter {
  const char* name;
  std::int16_t driver;
  std::int16_t defaultMode;
};

// Each defaultMode must have a row for its driver in kModes, except that of kNoAdapter, which has
// no modes. AdapterNameList repeats these names by hand, so a change here needs one there.
constexpr Adapter kAdapters[] = {
    {"cga", kCga, 4},         {"mcga", kMcga, 5},   {"ega", kEga, 1},
    {"ega64", kEga64, 1},     {"egamono", kEgaMono, 3}, {"ibm8514", kIbm8514, 1},
    {"hercmono", kHercMono, 0}, {"att400", kAtt400, 5}, {"vga", kVga, 2},
    {"pc3270", kPc3270, 0},   {"none", kNoAdapter, 0},
};

// The sixteen colours of the PC's text and EGA/VGA graphics, in their usual order.
constexpr std::uint32_t kPc16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// Four-colour modes: black, cyan, magenta, white.
constexpr std::uint32_t kFour[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};

// Set by SelectAdapter without a check and read by DetectGraph; until it is set, detection reports
// VGA.
std::int16_t selectedDriver = kVga;

// 256-colour modes: the sixteen PC colours, a 6x6x6 colour cube, then a grey ramp.
std::uint32_t Colour256(int index) {
  if (index < 16) return kPc16[index];
  if (index < 232) {
    // n runs from 0 to 215 and is read as three base-6 digits: red, green, blue. Index 110 gives n
    // = 94, digits 2, 3, 4, levels 135, 175, 215, so 0x87AFD7.
    const int n = index - 16;
    const auto level = [](int v) { return static_cast<std::uint32_t>(v == 0 ? 0 : 55 + 40 * v); };
    return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
  }
  // Runs from 8 at index 232 to 238 at index 255, so it stays within one byte.
  const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
  return grey << 16 | grey << 8 | grey;
}

}  // namespace

const Mode* FindMode(std::int16_t driver, std::int16_t mode) {
  for (const Mode& m : kModes)
    if (m.driver == driver && m.mode == mode) return &m;
  return nullptr;
}

// The 0 for an unknown driver is also a real mode number, so it does not signal failure.
std::int16_t DefaultMode(std::int16_t driver) {
  for (const Adapter& a : kAdapters)
    if (a.driver == driver) return a.defaultMode;
  return 0;
}

void FillPalette(const Mode& mode, std::uint32_t rgb[256]) {
  for (int i = 0; i < 256; ++i) {
    // All 256 entries are filled: those past the mode's highest colour repeat it. With maxColor 3,
    // entry 200 becomes kFour[3], white.
    const int shown = i > mode.maxColor ? mode.maxColor : i;
    if (mode.maxColor == 1)
      rgb[i] = shown == 0 ? 0x000000 : 0xFFFFFF;
    else if (mode.maxColor == 3)
      rgb[i] = kFour[shown];
    else if (mode.maxColor == 15)
      rgb[i] = kPc16[shown];
    else
      rgb[i] = Colour256(shown);
  }
}

}  // namespace surface

void SelectAdapter(std::int16_t driver) { surface::selectedDriver = driver; }

// The match is exact, case included. "none" succeeds and gives kNoAdapter; an unknown name leaves
// driver as it was.
bool AdapterByName(std::string_view name, std::int16_t& driver) {
  for (const auto& a : surface::kAdapters)
    if (name == a.name) {
      driver = a.driver;
      return true;
    }
  return false;
}

const char* AdapterName(std::int16_t driver) {
  for (const auto& a : surface::kAdapters)
    if (a.driver == driver) return a.name;
  return "none";
}

const char* AdapterNameList() {
  return "cga, mcga, ega, ega64, egamono, ibm8514, hercmono, att400, vga, pc3270, none";
}

// On false, geometry is left untouched.
bool DescribeMode(std::int16_t driver, std::int16_t mode, ModeGeometry& geometry) {
  const surface::Mode* m = surface::FindMode(driver, mode);
  if (m == nullptr) return false;
  geometry = {m->width, m->height, m->maxColor};
  return true;
}

std::int16_t DetectedMode(std::int16_t driver) { return driver < 0 ? 0 : surface::DefaultMode(driver); }

// With kNoAdapter selected this gives mode 0, a pair for which DescribeMode returns false.
void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  driver = surface::selectedDriver;
  mode = DetectedMode(driver);
}
