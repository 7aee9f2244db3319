// Every golden world at every kernel level, the reference level included: the
// same seeded runs as the determinism and summary tests (which run the widest
// level the CPU has), with VANTREL_CPU naming each level, give the same dumps,
// summary lines and world files byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/kernels.h"
#include "tests/lab/run_lab.h"
#include "tests/support/kernel_levels.h"

namespace {

// The flags hold only the world and its length; each test adds its own output flag, so a row must
// not name one itself.
struct GoldenRun {
  const char* file;
  const char* flags;
};

// These rows repeat the flags of the determinism test's runs and are compared with the same stored
// files, so a change to a row there has to be made here too. Nothing here rewrites a golden file.
const GoldenRun kDumps[] = {
    {"vga_seed3.dump", "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 2000"},
    {"cga_seed7.dump", "--seed 7 --adapter cga --bugs 30 --standard 40 --multiplier 20 --rate 50 --ticks 3000"},
    {"hercmono_seed11.dump", "--seed 11 --adapter hercmono --bugs 20 --standard 30 --multiplier 5 --rate 50 --ticks 6000"},
    {"vga_seed1_restart.dump",
     "--seed 1 --adapter vga --bugs 20 --standard 1 --multiplier 1 --rate 1 --restart --ticks 30000"},
    {"cga_seed2_refill.dump", "--seed 2 --adapter cga --bugs 10 --standard 1 --multiplier 1 --rate 1 --new 12 --ticks 6000"},
};
// The last two rows start from the same seed and settings and part only in --restart against --new
// 5 and in length, so both ways of handling an emptied world are run.
const GoldenRun kSummaries[] = {
    {"summary-lively.csv", "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 5000"},
    {"summary-restart-extinct.csv", "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --restart --ticks 20000"},
    {"summary-refilled.csv", "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --new 5 --ticks 8000"},
};

std::string Golden(const char* file) { return ReadWholeFile(std::string(VANTREL_GOLDEN_DIR) + "/" + file); }

class GoldenAtLevel : public ::testing::TestWithParam<KernelLevel> {
 protected:
  // Skipping in SetUp keeps the test body from running, so the lab is not asked for a level the
  // CPU lacks.
  void SetUp() override {
    if (!CpuHasKernelLevel(GetParam())) GTEST_SKIP() << "this CPU has no " << KernelLevelName(GetParam()) << " level";
  }
  // Calling RunLab without this second argument leaves the level to the lab, which gives the
  // world-file test its other side.
  LabOutput At(const std::string& flags) const {
    return RunLab(flags, std::string("VANTREL_CPU=") + KernelLevelName(GetParam()));
  }
};

TEST_P(GoldenAtLevel, EachSeededRunMatchesItsGoldenDump) {
  for (const GoldenRun& run : kDumps) {
    const std::string golden = Golden(run.file);
    // Stops here because an empty golden text would otherwise match a run that printed nothing.
    ASSERT_FALSE(golden.empty()) << "missing golden dump " << run.file;
    const LabOutput out = At(std::string(run.flags) + " --dump");
    EXPECT_EQ(out.status, 0) << run.file;
    // Comparing inside EXPECT_TRUE keeps a failure to one line instead of printing two whole
    // dumps.
    EXPECT_TRUE(out.text == golden) << run.file << " differs";
  }
}

TEST_P(GoldenAtLevel, EachSeededRunMatchesItsGoldenSummary) {
  for (const GoldenRun& run : kSummaries) {
    const std::string golden = Golden(run.file);
    ASSERT_FALSE(golden.empty()) << "missing golden summary " << run.file;
    const LabOutput out = At(std::string("--summary-header --summary ") + run.flags);
    EXPECT_EQ(out.status, 0) << run.file;
    EXPECT_EQ(out.text, golden) << run.file;
  }
}

// The file a seeded world is saved to, and the world it goes on to, are the
// same whichever level made them and whichever goes on.
TEST_P(GoldenAtLevel, AWorldFileIsTheSameAndGoesOnTheSame) {
  // The process id and level name keep runs side by side out of each other's files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vantrel-levels-" + std::to_string(getpid()) + "-" + KernelLevelName(GetParam()));
  std::filesystem::create_directories(dir);
  const std::string world = "--seed 1 --adapter cga --bugs 10 --standard 40 --multiplier 12 --rate 60 ";
  ASSERT_EQ(RunLab(world + "--ticks 700 --save " + (dir / "widest").string()).status, 0);
  ASSERT_EQ(At(world + "--ticks 700 --save " + (dir / "level").string()).status, 0);
  EXPECT_TRUE(ReadWholeFile(dir / "widest") == ReadWholeFile(dir / "level"));
  const LabOutput straight = RunLab(world + "--ticks 1500 --dump");
  // 700 saved ticks plus 800 more make the 1500 of the unbroken run, so the dumps must agree, tick
  // count included.
  EXPECT_EQ(At("--load " + (dir / "widest").string() + " --ticks 800 --dump").text, straight.text);
  std::filesystem::remove_all(dir);
}

// The work a run does is the world's, whatever level does it: a lively run,
// mostly bug steps, and a crowded one, mostly attempts, count the same blocks,
// bug steps and attempts on a roomy screen at every level (bench/regimes.sh
// --floor multiplies them by the unit costs).
TEST_P(GoldenAtLevel, TheWorkCountsAreTheWorlds) {
  const struct {
    const char* flags;
    const char* counts;
  } runs[] = {
      {"--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 2000",
       "blocks 1887\nbug_steps 80000\nroomy_attempts 349325\n"},
      {"--seed 1 --adapter vga --bugs 1 --standard 100 --multiplier 49 --rate 100 --new 1 --ticks 20",
       "blocks 46532\nbug_steps 20\nroomy_attempts 313096\n"},
  };
  for (const auto& run : runs) {
    const LabOutput out = At(std::string(run.flags) + " --counts");
    EXPECT_EQ(out.status, 0) << run.flags;
    EXPECT_EQ(out.text, run.counts) << run.flags;
  }
}

// A new kernel level is tested only once it is added to this list.
INSTANTIATE_TEST_SUITE_P(EveryLevel, GoldenAtLevel,
                         ::testing::Values(KernelLevel::kReference, KernelLevel::kPlain, KernelLevel::kSse2,
                                           KernelLevel::kAvx2, KernelLevel::kAvx512),
                         KernelLevelTestName);

// --counts is for the bench scripts: the users' text leaves it out.
TEST(LabLevels, TheWorkCountsAreLeftOutOfTheHelp) {
  const LabOutput out = RunLab("--help");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text.find("--counts"), std::string::npos);
}

TEST(LabLevels, AnUnknownLevelIsRefused) {
  const LabOutput out = RunLab("--seed 3 --ticks 10 --dump", "VANTREL_CPU=avx3");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.text, "vantrel-lab: VANTREL_CPU: \"avx3\" is none of reference, plain, sse2, avx2, avx512, auto\n");
}

}  // namespace
