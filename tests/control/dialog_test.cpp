// The set-up dialog: banner, prompts, refused answers and the restart question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "control/run_driver.h"
#include "control/world.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "core/bug.h"
#include "tests/support/console_script.h"
#include "tests/support/draws.h"
#include "tests/support/world.h"

namespace {

// One set-up run as a table row: typed is fed in as console input, and the rest is what the
// globals and the printed prompts must show afterwards. A count of 1 means the prompt was printed
// once and not repeated, 0 that the question was skipped.
struct DialogCase {
  const char* name;
  const char* typed;
  int bugs, standard, multiplier, rate;
  bool restart;
  int newCount;  // not asked after a restart: the lab's default, 20
  // One printing for each refused answer and one for the accepted one: 0, -5, 101, 250 and 1000
  // before 7 make 6.
  int timesAskedBugs;
  int timesAskedNew;
};

// A number must stand alone up to a blank or the line's end: 12x and 1.5 are refused, while "12
// more" gives 12. Blank lines at the bugs question are passed over without a new prompt, but at
// the restart question an empty line means no. That question goes by the very first character, so
// Yonder is a yes and a y after a blank is a no.
TEST(Dialog, AcceptsAnswersInRangeAndAsksAgainOtherwise) {
  const DialogCase cases[] = {
      {"plain", "20\n50\n10\n50\nn\n30\n", 20, 50, 10, 50, false, 30, 1, 1},
      {"range ends", "1\n100\n49\n100\nN\n100\n", 1, 100, 49, 100, false, 100, 1, 1},
      {"lower ends", "100\n1\n1\n1\n\n1\n", 100, 1, 1, 1, false, 1, 1, 1},
      {"refused bugs", "0\n-5\n101\n250\n1000\n7\n50\n10\n50\nn\n5\n", 7, 50, 10, 50, false, 5, 6, 1},
      {"multiplier 50 refused", "20\n50\n50\n49\n50\nn\n5\n", 20, 50, 49, 50, false, 5, 1, 1},
      {"not numbers", "abc\n12x\n1.5\n12 more\n50\n10\n50\nn\n5\n", 12, 50, 10, 50, false, 5, 4, 1},
      {"empty lines are no answer", "\n\n  \n20\n50\n10\n50\nn\n5\n", 20, 50, 10, 50, false, 5, 1, 1},
      {"restart y", "20\n50\n10\n50\ny\n", 20, 50, 10, 50, true, 20, 1, 0},
      {"restart Yonder", "20\n50\n10\n50\nYonder\n", 20, 50, 10, 50, true, 20, 1, 0},
      {"restart yes", "20\n50\n10\n50\nyes\n", 20, 50, 10, 50, true, 20, 1, 0},
      {"blank before y", "20\n50\n10\n50\n y\n9\n", 20, 50, 10, 50, false, 9, 1, 1},
      {"new count refused", "20\n50\n10\n50\nn\n0\n101\n100\n", 20, 50, 10, 50, false, 100, 1, 3},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects -1, so the 20 after a restart answer has to be written by the set-up itself
    // and cannot be left over from an earlier row.
    newCreatureCount = -1;
    ConsoleScript script(c.typed);
    RunSetup();
    EXPECT_EQ(population, c.bugs);
    EXPECT_EQ(replenishStandard, c.standard);
    EXPECT_EQ(replenishMultiplier, c.multiplier);
    EXPECT_EQ(replenishRate, c.rate);
    EXPECT_EQ(restartIfAllDie, c.restart);
    EXPECT_EQ(newCreatureCount, c.newCount);
    const std::string out = script.Written();
    EXPECT_EQ(Occurrences(out, "Initial number of bugs: "), c.timesAskedBugs);
    EXPECT_EQ(Occurrences(out, "Create how many new creatures? "), c.timesAskedNew);
    CloseGraph();
  }
}

TEST(Dialog, ShowsTheBannerThenThePromptsInOrder) {
  ConsoleScript script("20\n50\n10\n50\nn\n30\n");
  RunSetup();
  const std::string out = script.Written();
  // Searching backwards from position 0 can only match at the very start, so nothing may be
  // printed before the banner.
  EXPECT_EQ(out.rfind("\nVANTREL V1.0\n\n", 0), 0u) << out;
  std::size_t at = 0;
  for (const char* prompt : {"Initial number of bugs: ", "Replenish standard: ", "Replenish multiplier: ",
                             "Replenish rate (%): ", "Restart if all die out? ", "Create how many new creatures? "}) {
    // Each search starts where the last prompt was found, so a prompt printed out of order is not
    // found.
    const auto next = out.find(prompt, at);
    ASSERT_NE(next, std::string::npos) << prompt;
    at = next;
  }
}

// The same world is started twice, first through the typed answers and then straight through
// StartWorld, and the two must agree in bugs and in pixels.
TEST(Dialog, StartsTheWorldTheAnswersDescribeAsTheLabWould) {
  adapterSetting = kEga;
  seedIsFixed = true;
  fixedSeed = 5;
  ConsoleScript script("20\n40\n9\n70\nn\n30\n");
  RunSetup();
  EXPECT_EQ(graphDriver, kEga);
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(maxY, 349);
  EXPECT_EQ(replenishStandard, 40);
  EXPECT_EQ(replenishMultiplier, 9);
  EXPECT_EQ(replenishRate, 70);
  EXPECT_EQ(newCreatureCount, 30);
  // Bugs and page are copied now because StartWorld below writes over both. Bugs are numbered from
  // 1, hence 21 slots for 20 bugs.
  Bug started[21];
  for (int i = 1; i <= 20; ++i) started[i] = bugs[i];
  const std::vector<std::uint8_t> page(PagePixels(0), PagePixels(0) + 640 * 350);

  WorldParameters world = TestWorld(kEga, 5, 20);
  world.standard = 40;
  world.multiplier = 9;
  world.rate = 70;
  ASSERT_TRUE(StartWorld(world));
  EXPECT_EQ(population, 20);
  for (int i = 1; i <= 20; ++i) EXPECT_TRUE(SameBug(started[i], bugs[i])) << i;
  EXPECT_TRUE(std::equal(page.begin(), page.end(), PagePixels(0)));
  // Read after StartWorld, so these two describe the world started directly.
  EXPECT_EQ(totalFissions, 0);
  EXPECT_EQ(currentGeneration, 1);
}

TEST(Dialog, AFixedSeedGivesTheSameWorldAtEverySetUp) {
  seedIsFixed = true;
  fixedSeed = 77;
  Bug first[21];
  for (int round = 0; round < 2; ++round) {
    ConsoleScript script("20\n50\n10\n50\nn\n30\n");
    RunSetup();
    EXPECT_EQ(worldSeed, 77u);
    for (int i = 1; i <= 20; ++i) {
      // The first round only records the bugs; the second compares them byte for byte.
      if (round == 0) first[i] = bugs[i];
      else EXPECT_EQ(std::memcmp(&first[i], &bugs[i], sizeof(Bug)), 0) << i;
    }
    CloseGraph();
  }
}

TEST(DialogDeathTest, EndOfInputEndsTheProgramWithExitCodeZero) {
  // Input may run out at different questions: the third entry stops before the restart question,
  // the last before the count of new creatures.
  const char* partial[] = {"", "20\n", "20\n50\n10\n50\n", "20\n50\n10\n50\nn\n"};
  for (const char* typed : partial) {
    EXPECT_EXIT(
        {
          SetEndOfInputHook(nullptr);
          ConsoleScript script(typed);
          RunSetup();
        },
        ::testing::ExitedWithCode(0), "")
        << typed;
  }
}

}  // namespace
