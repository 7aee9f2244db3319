// The plain code paths and the narrower vector ones give the golden worlds too:
// the same seeded runs as the determinism test (which runs all the CPU has),
// with VANTREL_CPU keeping the lab off its vector code or its widest.
#include <gtest/gtest.h>

#include <string>

#include "tests/lab/run_lab.h"

namespace {

struct PlainRun {
  const char* name;
  const char* flags;
};

const PlainRun kPlainRuns[] = {
    {"vga_seed3", "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 2000"},
    {"cga_seed7", "--seed 7 --adapter cga --bugs 30 --standard 40 --multiplier 20 --rate 50 --ticks 3000"},
    {"hercmono_seed11", "--seed 11 --adapter hercmono --bugs 20 --standard 30 --multiplier 5 --rate 50 --ticks 6000"},
    {"vga_seed1_restart",
     "--seed 1 --adapter vga --bugs 20 --standard 1 --multiplier 1 --rate 1 --restart --ticks 30000"},
    {"cga_seed2_refill", "--seed 2 --adapter cga --bugs 10 --standard 1 --multiplier 1 --rate 1 --new 12 --ticks 6000"},
};

TEST(DeterminismPlainPaths, EachSeededRunMatchesItsGoldenDump) {
  for (const char* path : {"plain", "avx2"}) {
    for (const PlainRun& run : kPlainRuns) {
      const std::string golden = ReadWholeFile(std::string(VANTREL_GOLDEN_DIR) + "/" + run.name + ".dump");
      ASSERT_FALSE(golden.empty()) << "missing golden dump " << run.name;
      const LabOutput out = RunLab(std::string(run.flags) + " --dump", std::string("VANTREL_CPU=") + path);
      EXPECT_EQ(out.status, 0) << run.name << " on " << path;
      EXPECT_TRUE(out.text == golden) << run.name << " differs on the " << path << " paths";
    }
  }
}

TEST(DeterminismPlainPaths, AnUnknownVectorSettingIsRefused) {
  const LabOutput out = RunLab("--seed 3 --ticks 10 --dump", "VANTREL_CPU=avx3");
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.text, "vantrel-lab: VANTREL_CPU: not one of plain, avx2, avx512, auto\n");
}

}  // namespace
