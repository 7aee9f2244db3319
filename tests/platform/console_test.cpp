// The console: reading numbers and lines from typed input, and the end of input.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/input.h"
#include "platform/testing.h"
#include "tests/support/console_script.h"

namespace {

// Each test types into a fresh console script.
class ConsoleTest : public ::testing::Test {
 protected:
  void Type(const std::string& text) {
    script_.reset();  // its end points the console back at the terminal
    script_ = std::make_unique<ConsoleScript>(text);
  }
  std::string Written() const { return script_->Written(); }
  std::unique_ptr<ConsoleScript> script_;
};

struct NumberCase {
  const char* typed;
  std::int32_t expected;
  const char* restOfLine;  // what ReadLine gives after SkipLine is not called
};

TEST_F(ConsoleTest, ReadNumberTakesASignedWholeNumber) {
  const NumberCase cases[] = {
      {"7\n", 7, ""},
      {"+7\n", 7, ""},
      {"-5\n", -5, ""},
      {"   \n\n  \t 12 more\n", 12, " more"},
      {"0\n", 0, ""},
      {"2147483647\n", 2147483647, ""},
      {"-2147483647\n", -2147483647, ""},
      {"2147483648\n", kNotANumber, ""},
      {"99999999999999999999999\n", kNotANumber, ""},
      {"abc\n", kNotANumber, "abc"},
      {"12x\n", kNotANumber, "x"},
      {"1.5\n", kNotANumber, ".5"},
      {"+\n", kNotANumber, ""},
      {"- 5\n", kNotANumber, " 5"},
  };
  for (const NumberCase& c : cases) {
    Type(c.typed);
    EXPECT_EQ(ReadNumber(), c.expected) << c.typed;
    EXPECT_EQ(ReadLine(), c.restOfLine) << c.typed;
  }
}

TEST_F(ConsoleTest, ANumberAtTheVeryEndOfInputStillCounts) {
  Type("42");
  EXPECT_EQ(ReadNumber(), 42);
  SkipLine();
}

TEST_F(ConsoleTest, SkipLineDropsTheRestOfTheLineAndItsEnd) {
  Type("12 more words\nnext\n");
  EXPECT_EQ(ReadNumber(), 12);
  SkipLine();
  EXPECT_EQ(ReadLine(), "next");
}

TEST_F(ConsoleTest, ReadLineTakesTheWholeLineAsTyped) {
  Type(" y\n\nYonder\n");
  EXPECT_EQ(ReadLine(), " y");
  EXPECT_EQ(ReadLine(), "");
  EXPECT_EQ(ReadLine(), "Yonder");
}

TEST_F(ConsoleTest, WrittenTextReachesTheOutputAndClrScrWritesNothingToAFile) {
  Type("1\n");
  ClrScr();
  WriteText("Prompt: ");
  WriteLine("line");
  EXPECT_EQ(Written(), "Prompt: line\n");
}

using ConsoleDeathTest = ConsoleTest;

TEST_F(ConsoleDeathTest, EndOfInputEndsTheProgramWithExitCodeZero) {
  const char* inputs[] = {"", "   \n\n", "5\n"};
  for (const char* typed : inputs) {
    EXPECT_EXIT(
        {
          SetEndOfInputHook(nullptr);
          Type(typed);
          ReadNumber();
          SkipLine();
          ReadNumber();
        },
        ::testing::ExitedWithCode(0), "")
        << '"' << typed << '"';
  }
  EXPECT_EXIT(
      {
        SetEndOfInputHook(nullptr);
        Type("");
        ReadLine();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST(ConsoleEndOfInput, ATestThatRunsOutOfTypedAnswersFailsInsteadOfEndingWell) {
  ConsoleScript script("7\n");
  EXPECT_EQ(ReadNumber(), 7);
  SkipLine();
  EXPECT_THROW(ReadNumber(), std::runtime_error);
  EXPECT_THROW(ReadLine(), std::runtime_error);
}

// A read that fails (here standard input is a directory) is not the end of
// input: the program says so in one line and ends with exit code 1.
TEST(ConsoleReadErrorDeathTest, AReadErrorEndsTheProgramWithOneLineAndExitCode1) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  SetConsoleFiles(directory, stdout);
  EXPECT_EXIT(
      {
        SetEndOfInputHook(nullptr);
        ReadNumber();
      },
      ::testing::ExitedWithCode(1), "^vantrel: cannot read standard input: Is a directory\n$");
  SetConsoleFiles(stdin, stdout);
  std::fclose(directory);
}

// Answers from a file or a pipe were typed ahead on purpose, for the questions.
TEST_F(ConsoleTest, DroppingTypedAheadKeepsTheAnswersOfInputThatIsNoTerminal) {
  Type("5\n7\n");
  EXPECT_EQ(ReadNumber(), 5);
  SkipLine();
  DropTypedAhead();
  EXPECT_EQ(ReadNumber(), 7);
}

}  // namespace
