// The settings: environment variables read and checked once at program start.
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/globals.h"
#include "control/run_driver.h"
#include "control/setting_check.h"
#include "platform/adapters.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/panel.h"

namespace {

// A whole decimal number lo..hi, nothing else on the line.
bool ParseDecimal(const char* text, std::uint64_t lo, std::uint64_t hi, std::uint64_t& value) {
  const std::string_view s(text);
  // The largest 64-bit number, 18446744073709551615, has 20 digits; longer text is refused even
  // when the extra digits are leading zeros.
  if (s.empty() || s.size() > 20) return false;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars takes no leading blank or sign, reports overflow as an error and stops at the first
  // character that is no digit, so 12x fails because end lies before the x.
  return error == std::errc() && end == s.data() + s.size() && value >= lo && value <= hi;
}

}  // namespace

// Stops at the first bad setting, with those checked before it already in force.
bool ReadSettings(std::string& message) {
  // What an unset variable means; the settings are read whole each time.
  adapterSetting = kVga;
  // Kept apart from the adapter itself, since --load is refused whenever the variable was set,
  // even to the default.
  adapterIsSet = false;
  seedIsFixed = false;
  saveSetting = nullptr;
  // 0 stands for no VANTREL_TPS; its range starts at 1, so no given value means the same.
  PaceTicks(0);
  ShowPanelAtStart(true);
  if (const char* adapter = std::getenv("VANTREL_ADAPTER")) {
    std::int16_t driver = 0;
    if (!AdapterByName(adapter, driver)) {
      message = std::string("VANTREL_ADAPTER: unknown adapter \"") + ShownValue(adapter) + "\"; accepted: " + AdapterNameList();
      return false;
    }
    adapterSetting = driver;
    adapterIsSet = true;
  }
  if (const char* seed = std::getenv("VANTREL_SEED")) {
    std::uint64_t value = 0;
    if (!ParseDecimal(seed, 0, 4294967295u, value)) {
      message = std::string("VANTREL_SEED: \"") + ShownValue(seed) + "\" is not a whole number 0..4294967295";
      return false;
    }
    // The flag, not the value, makes Randomize use fixedSeed, so 0 is a seed like any other.
    seedIsFixed = true;
    fixedSeed = static_cast<std::uint32_t>(value);
  }
  if (const char* tps = std::getenv("VANTREL_TPS")) {
    std::uint64_t value = 0;
    if (!ParseDecimal(tps, 1, 1000000, value)) {
      message = std::string("VANTREL_TPS: \"") + ShownValue(tps) + "\" is not a whole number 1..1000000 (ticks per second)";
      return false;
    }
    PaceTicks(static_cast<std::int32_t>(value));
  }
  if (!CheckKernelSetting(message)) return false;
  // Checked now, so that a typing error is not found only when a long session ends.
  if (const char* save = std::getenv("VANTREL_SAVE")) {
    if (*save == '\0') {
      message = "VANTREL_SAVE: names no file";
      return false;
    }
    if (!CanWriteFile(save, FileWrite::kReplace, message)) {
      message = "VANTREL_SAVE: " + ShownValue(message);
      return false;
    }
    // This is the environment's own string, not a copy, so the variable must stay unchanged until
    // the world is saved at the end.
    saveSetting = save;
  }
  if (const char* panel = std::getenv("VANTREL_PANEL")) {
    const std::string_view v(panel);
    if (v != "on" && v != "off") {
      message = std::string("VANTREL_PANEL: \"") + ShownValue(panel) + "\" is neither on nor off";
      return false;
    }
    ShowPanelAtStart(v == "on");
  }
  return true;
}
