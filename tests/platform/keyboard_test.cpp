// The keyboard queue and the translation of physical keys to PC key codes.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/keymap.h"
#include "platform/testing.h"
#include "platform/video.h"

namespace {

// Checks keyboard input in two halves. TranslateKey is called directly with a key's usage, its
// layout symbol and the modifier states, and the codes it returns are compared with a table. The
// queue tests enter graphics mode through a fixture, put codes in with QueueKey, QueueExtendedKey
// or QueueQuit, and take them out again with KeyPressed and ReadKey. The queue lives behind those
// free functions and not in the fixture, so each of these tests starts with a fresh InitGraph.
struct KeyCase {
  const char* name;
  int usage, symbol;
  bool shift, ctrl, caps, num;
  int count;
  std::uint8_t first, second;
};

// USB HID usages (SDL's scancode numbers) and the layout's unshifted characters.
TEST(KeyMap, TranslatesKeysToPcCodes) {
  // The flags in a row are shift, ctrl, caps and num, in that order. Caps Lock and Shift cancel
  // each other for a letter, and Ctrl+a gives 1, the letter's place in the alphabet. A key that
  // types no character gives 0 and then its own number, so F1 is 0, 59. F11 does not follow on
  // from F10's 68 but jumps to 133. A modifier pressed alone must give no code, though its symbol
  // is not zero.
  const KeyCase cases[] = {
      {"a", 4, 'a', false, false, false, false, 1, 'a', 0},
      {"Shift+a", 4, 'a', true, false, false, false, 1, 'A', 0},
      {"Caps a", 4, 'a', false, false, true, false, 1, 'A', 0},
      {"Caps+Shift a", 4, 'a', true, false, true, false, 1, 'a', 0},
      {"1", 30, '1', false, false, false, false, 1, '1', 0},
      {"Shift+1", 30, '1', true, false, false, false, 1, '!', 0},
      {"Shift+/", 56, '/', true, false, false, false, 1, '?', 0},
      {"space", 44, ' ', false, false, false, false, 1, ' ', 0},
      {"Enter", 40, '\r', false, false, false, false, 1, 13, 0},
      {"Keypad Enter", 88, 0, false, false, false, false, 1, 13, 0},
      {"Esc", 41, 27, false, false, false, false, 1, 27, 0},
      {"Backspace", 42, 8, false, false, false, false, 1, 8, 0},
      {"Tab", 43, 9, false, false, false, false, 1, 9, 0},
      {"Ctrl+a", 4, 'a', false, true, false, false, 1, 1, 0},
      {"F1", 58, 0, false, false, false, false, 2, 0, 59},
      {"F10", 67, 0, false, false, false, false, 2, 0, 68},
      {"F11", 68, 0, false, false, false, false, 2, 0, 133},
      {"F12", 69, 0, false, false, false, false, 2, 0, 134},
      {"Home", 74, 0, false, false, false, false, 2, 0, 71},
      {"Up", 82, 0, false, false, false, false, 2, 0, 72},
      {"PgUp", 75, 0, false, false, false, false, 2, 0, 73},
      {"Left", 80, 0, false, false, false, false, 2, 0, 75},
      {"Right", 79, 0, false, false, false, false, 2, 0, 77},
      {"End", 77, 0, false, false, false, false, 2, 0, 79},
      {"Down", 81, 0, false, false, false, false, 2, 0, 80},
      {"PgDn", 78, 0, false, false, false, false, 2, 0, 81},
      {"Ins", 73, 0, false, false, false, false, 2, 0, 82},
      {"Del", 76, 0, false, false, false, false, 2, 0, 83},
      {"Keypad 8, Num Lock", 96, 0, false, false, false, true, 1, '8', 0},
      {"Keypad 8, no Num Lock", 96, 0, false, false, false, false, 2, 0, 72},
      {"Keypad +", 87, 0, false, false, false, false, 1, '+', 0},
      {"Left Shift alone", 225, 0x400000E1, true, false, false, false, 0, 0, 0},
  };
  for (const KeyCase& c : cases) {
    const KeyCodes k = TranslateKey(c.usage, c.symbol, c.shift, c.ctrl, c.caps, c.num);
    EXPECT_EQ(k.count, c.count) << c.name;
    EXPECT_FALSE(k.quit) << c.name;
    // Entries of code at or beyond count are left unchecked, so a row's unused 0 is only a filler.
    if (k.count >= 1) {
      EXPECT_EQ(k.code[0], c.first) << c.name;
    }
    if (k.count == 2) {
      EXPECT_EQ(k.code[1], c.second) << c.name;
    }
  }
}

TEST(KeyMap, CtrlCAsksToQuit) {
  // Ctrl+C is the exception to the Ctrl+letter rule: it sets quit and delivers no code, where
  // Ctrl+a delivers 1.
  const KeyCodes k = TranslateKey(6, 'c', false, true, false, false);
  EXPECT_TRUE(k.quit);
  EXPECT_EQ(k.count, 0);
}

// Shift is held so that the letter must come from the symbol and then be raised: 'a' goes in and
// 'A' comes out, whatever the usage number says.
TEST(KeyMap, TheLayoutDecidesWhichLetterAKeyTypes) {
  // On a layout where the key in the place of Q types 'a'.
  EXPECT_EQ(TranslateKey(20, 'a', true, false, false, false).code[0], 'A');
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraph(kVga, 1, "");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the queue is not exercised
    // without a graphics mode.
    ASSERT_EQ(GraphResult(), 0);
  }
};

TEST_F(KeyboardTest, KeysQueueInOrderAndNoneIsLost) {
  // The 27 in the middle is an ordinary typed Esc: 'z' still follows it and the queue then runs
  // empty, unlike after a quit request.
  const std::uint8_t typed[] = {'a', 'b', 13, 27, 'z'};
  for (std::uint8_t c : typed) QueueKey(c);
  for (std::uint8_t c : typed) {
    ASSERT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), c);
  }
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, ATwoCodeKeyIsPressedTwiceInARow) {
  QueueExtendedKey(59);
  // The leading 0 tells the reader that a second code follows, so KeyPressed has to stay true
  // between the two reads.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 59);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, KeyPressedConsumesNothing) {
  QueueKey('q');
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(KeyboardTest, AQuitRequestAnswersEscFromThenOn) {
  QueueKey('a');
  QueueQuit();
  // The waiting 'a' is passed over, as the first read already gives 27. Repeating the pair shows
  // that reading Esc does not use the request up.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 27);
  }
}

// The safety net of a scripted run counts the polls from when it is set, not
// from the process's start: a test after many others gets the polls it asked.
TEST_F(KeyboardTest, AQuitAfterPollsCountsThePollsFromWhenItIsSet) {
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(KeyPressed());
  // The third poll from here is the one that answers true. Were the five polls above counted too,
  // the first poll after this call would already do so.
  QuitAfterPolls(3);
  EXPECT_FALSE(KeyPressed());
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 27);
  QuitAfterPolls(-1);
}

TEST_F(KeyboardTest, AFullQueueDropsNewKeysButNeverHalfATwoCodeKey) {
  // This leaves one free place of 256, while an extended key needs two. If only its leading 0 were
  // stored, the reader would take the 'y' after it for the second code.
  for (int i = 0; i < 255; ++i) QueueKey('x');
  QueueExtendedKey(72);  // does not fit whole
  QueueKey('y');         // fits as the 256th
  for (int i = 0; i < 255; ++i) ASSERT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, LeavingGraphicsModeForgetsTypedKeys) {
  QueueKey('a');
  CloseGraph();
  InitGraph(kVga, 1, "");
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
