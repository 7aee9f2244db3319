// The settings read from the environment at program start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/globals.h"
#include "control/run_driver.h"
#include "platform/video.h"
#include "tests/support/console_script.h"

namespace {

// Every test starts with none of the settings in the environment.
class Settings : public ::testing::Test {
 protected:
  // Clearing first keeps variables of the calling shell out of the test, and clearing afterwards
  // keeps a test's own setenv out of the next one in the same process. Clear touches the
  // environment alone: globals that ReadSettings fills, such as adapterSetting, keep their values
  // from test to test.
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    for (const char* name : {"VANTREL_ADAPTER", "VANTREL_SEED", "VANTREL_TPS", "VANTREL_CPU", "VANTREL_PANEL"})
      unsetenv(name);
  }
};

struct SettingCase {
  const char* name;
  const char* value;
  bool valid;
};

TEST_F(Settings, AcceptsValidValuesAndNamesTheSettingOfABadOne) {
  const SettingCase cases[] = {
      {"VANTREL_ADAPTER", "cga", true},     {"VANTREL_ADAPTER", "none", true},
      {"VANTREL_ADAPTER", "VGA", false},    {"VANTREL_ADAPTER", "", false},
      {"VANTREL_SEED", "0", true},          {"VANTREL_SEED", "4294967295", true},
      {"VANTREL_SEED", "4294967296", false}, {"VANTREL_SEED", "-1", false},
      {"VANTREL_SEED", "12abc", false},     {"VANTREL_SEED", "", false},
      {"VANTREL_SEED", " 5", false},        {"VANTREL_TPS", "1", true},
      {"VANTREL_TPS", "1000000", true},     {"VANTREL_TPS", "0", false},
      {"VANTREL_TPS", "1000001", false},    {"VANTREL_TPS", "fast", false},
      {"VANTREL_CPU", "plain", true},       {"VANTREL_CPU", "auto", true},
      {"VANTREL_CPU", "avx2", true},        {"VANTREL_CPU", "avx512", true},
      {"VANTREL_CPU", "AVX2", false},       {"VANTREL_CPU", "sse2", true},
      {"VANTREL_CPU", "reference", true},  {"VANTREL_CPU", "sse", false},
      {"VANTREL_CPU", "", false},
      {"VANTREL_PANEL", "on", true},        {"VANTREL_PANEL", "off", true},
      {"VANTREL_PANEL", "OFF", false},      {"VANTREL_PANEL", "", false},
      {"VANTREL_PANEL", "0", false},
  };
  // One variable is set at a time, so a refusal can come only from the case under test and the
  // message must name that setting.
  for (const SettingCase& c : cases) {
    Clear();
    setenv(c.name, c.value, 1);
    std::string message;
    EXPECT_EQ(ReadSettings(message), c.valid) << c.name << "=" << c.value;
    if (!c.valid) {
      // With 0 as its start, rfind tries position 0 alone, so this holds only if the message
      // begins with the setting's name.
      EXPECT_EQ(message.rfind(c.name, 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
}

TEST_F(Settings, ABadValueIsEchoedWithItsControlCharactersEscaped) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"vga\nrm -rf", "\"vga\\nrm -rf\""},
      {"\x1b[2Jcga", "\"\\x1B[2Jcga\""},
      {"a\tb\rc\x7f", "\"a\\tb\\rc\\x7F\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
  };
  // Each value is bad for all four settings, so one table checks the echo of each. The last row's
  // two bytes above 0x7F must come through unescaped.
  for (const auto& c : cases) {
    for (const char* name : {"VANTREL_ADAPTER", "VANTREL_SEED", "VANTREL_TPS", "VANTREL_PANEL"}) {
      Clear();
      setenv(name, c.value, 1);
      std::string message;
      ASSERT_FALSE(ReadSettings(message)) << name;
      EXPECT_NE(message.find(c.shown), std::string::npos) << name << ": " << message;
      // The cast matters where char is signed: the byte 0xC3 would be negative there and count as
      // below 0x20.
      for (const char ch : message)
        EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << name << ": " << message;
    }
  }
}

TEST_F(Settings, TheAdapterSettingDecidesTheAdapterOfEveryWorld) {
  setenv("VANTREL_ADAPTER", "hercmono", 1);
  std::string message;
  ASSERT_TRUE(ReadSettings(message));
  // The answers are bugs, standard, multiplier, rate and restart; after "y" no count of new bugs
  // is asked, so five lines complete the dialog.
  ConsoleScript script("20\n50\n10\n50\ny\n");
  RunSetup();
  EXPECT_EQ(graphDriver, kHercMono);
  EXPECT_EQ(maxX, 719);
}

TEST_F(Settings, TheSeedSettingFixesTheSeed) {
  std::string message;
  // Read once with the variable unset to show that the seed is free by default, then again after
  // setenv, as a second read must take up the new value.
  ASSERT_TRUE(ReadSettings(message));
  EXPECT_FALSE(seedIsFixed);
  setenv("VANTREL_SEED", "31337", 1);
  ASSERT_TRUE(ReadSettings(message));
  EXPECT_TRUE(seedIsFixed);
  EXPECT_EQ(fixedSeed, 31337u);
}

TEST_F(Settings, TheDefaultAdapterIsVga) {
  std::string message;
  // A value other than the default is put in first, so the test passes only if ReadSettings writes
  // the default and doesn't merely leave the global alone.
  adapterSetting = kCga;
  ASSERT_TRUE(ReadSettings(message));
  EXPECT_EQ(adapterSetting, kVga);
  std::int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kVga);
  EXPECT_EQ(mode, 2);
}

}  // namespace
