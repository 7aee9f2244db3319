// Seeded lab runs are deterministic: each dump matches its stored golden file
// byte for byte and a second run gives the same; and the lab's flags: their
// errors, and the ends of the intervals.
// After a deliberate change to the world, find out why a dump changed, then
// refresh the files by running once with VANTREL_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/draws.h"

namespace {

struct Output {
  std::string text;
  int exitCode = -1;
};

Output RunShell(const std::string& shellCommand) {
  Output out;
  std::FILE* pipe = popen(shellCommand.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string Lab(const std::string& flags) { return std::string("'") + VANTREL_LAB + "' " + flags; }

std::string ReadFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, le)), moreA = static_cast<bool>(std::getline(a, la));
    if (!moreE && !moreA) return "no line differs (line ends?)";
    if (!moreE || !moreA || le != la)
      return "line " + std::to_string(line) + ": expected \"" + (moreE ? le : "<end>") + "\", found \"" +
             (moreA ? la : "<end>") + "\"";
  }
}

// The dump's lines split into words, and its header values by name.
struct Dump {
  std::map<std::string, long long> header;
  std::vector<std::vector<int>> bugs;  // slot, x, y, direction, six genes, age, energy, generation
};

Dump Parse(const std::string& text) {
  Dump dump;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "bug") {
      std::vector<int> fields;
      for (int v; words >> v;) fields.push_back(v);
      dump.bugs.push_back(fields);
    } else if (name != "page0") {
      words >> dump.header[name];
    }
  }
  return dump;
}

struct GoldenRun {
  const char* name;
  const char* flags;
  int maxX, maxY;
  int counted;  // bugs when the counters were last reset: the initial ones, or a refill's
};

const GoldenRun kGoldenRuns[] = {
    {"vga_seed3", "--seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 2000",
     639, 349, 20},
    {"cga_seed7", "--seed 7 --adapter cga --bugs 30 --standard 40 --multiplier 20 --rate 50 --ticks 3000", 319, 199, 30},
    {"hercmono_seed11", "--seed 11 --adapter hercmono --bugs 20 --standard 30 --multiplier 5 --rate 50 --ticks 6000",
     719, 347, 20},
    // Dies out at tick 8007 and stops there, as the program would go back to the dialog.
    {"vga_seed1_restart",
     "--seed 1 --adapter vga --bugs 20 --standard 1 --multiplier 1 --rate 1 --restart --ticks 30000", 639, 349, 20},
    // Dies out and is refilled with 12 new bugs several times.
    {"cga_seed2_refill", "--seed 2 --adapter cga --bugs 10 --standard 1 --multiplier 1 --rate 1 --new 12 --ticks 6000",
     319, 199, 12},
};

TEST(Determinism, EachSeededRunMatchesItsGoldenDumpAndRepeatsItself) {
  for (const GoldenRun& run : kGoldenRuns) {
    const Output first = RunShell(Lab(std::string(run.flags) + " --dump"));
    ASSERT_EQ(first.exitCode, 0) << run.name;
    const std::string path = std::string(VANTREL_GOLDEN_DIR) + "/" + run.name + ".dump";
    if (std::getenv("VANTREL_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(path, std::ios::binary) << first.text;
    }
    bool found = false;
    const std::string golden = ReadFile(path, found);
    ASSERT_TRUE(found) << "missing " << path;
    EXPECT_TRUE(first.text == golden) << run.name << " differs from " << path << ", "
                                      << FirstDifference(golden, first.text);
    const Output second = RunShell(Lab(std::string(run.flags) + " --dump"));
    EXPECT_TRUE(second.text == first.text) << run.name << " did not repeat itself";
  }
}

TEST(Determinism, EveryDumpHoldsTheWorldsInvariants) {
  for (const GoldenRun& run : kGoldenRuns) {
    const Dump dump = Parse(RunShell(Lab(std::string(run.flags) + " --dump")).text);
    const long long population = dump.header.at("population");
    ASSERT_EQ(static_cast<long long>(dump.bugs.size()), population) << run.name;
    EXPECT_LE(population, 100) << run.name;
    // Since the counters were reset, bugs came by fissions and went by deaths.
    EXPECT_EQ(run.counted + dump.header.at("totalFissions") - dump.header.at("totalDied"), population) << run.name;
    for (const auto& b : dump.bugs) {
      ASSERT_EQ(b.size(), 13u) << run.name;
      EXPECT_TRUE(b[1] >= 1 && b[1] <= run.maxX - 1) << run.name << " bug " << b[0];
      EXPECT_TRUE(b[2] >= 1 && b[2] <= run.maxY - 1) << run.name << " bug " << b[0];
      EXPECT_TRUE(b[3] >= 0 && b[3] <= 5) << run.name << " bug " << b[0];
      EXPECT_TRUE(b[11] >= -1 && b[11] <= 1499) << run.name << " bug " << b[0];  // after the tick's burn
      EXPECT_TRUE(b[12] >= 1 && b[12] <= dump.header.at("currentGeneration")) << run.name << " bug " << b[0];
    }
  }
}

TEST(Determinism, TheRestartRunStopsAtTheTickThatEmptiedTheWorld) {
  const Dump dump = Parse(RunShell(Lab(std::string(kGoldenRuns[3].flags) + " --dump")).text);
  EXPECT_EQ(dump.header.at("population"), 0);
  EXPECT_GT(dump.header.at("tick"), 0);
  EXPECT_LT(dump.header.at("tick"), 30000);
}

TEST(Determinism, TheFirstDumpIsTheSetUpAsTheDrawsMakeIt) {
  // Tick 0 is the world straight after the set-up and the first drawing.
  const Dump dump = Parse(RunShell(Lab("--seed 3 --adapter vga --bugs 20 --ticks 0 --dump")).text);
  EXPECT_EQ(dump.header.at("tick"), 0);
  EXPECT_EQ(dump.header.at("population"), 20);
  EXPECT_EQ(dump.header.at("totalFissions"), 0);
  EXPECT_EQ(dump.header.at("totalDied"), 0);
  EXPECT_EQ(dump.header.at("currentGeneration"), 1);
  ASSERT_EQ(dump.bugs.size(), 20u);
  // The bugs take the first draws after the seed; each bacterium eaten by the
  // first drawing raised one bug's energy by 40 and left the seeded 22301.
  ReferenceRandom twin(3);
  long long eaten = 0;
  for (const auto& b : dump.bugs) {
    const Bug created = ExpectedCreatedBug(twin, 639, 349);
    EXPECT_EQ(b[1], created.x);
    EXPECT_EQ(b[2], created.y);
    EXPECT_EQ(b[3], created.direction);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b[4 + k], created.genes[k]);
    EXPECT_EQ(b[10], 0);
    EXPECT_EQ((b[11] - 500) % 40, 0);
    EXPECT_EQ(b[12], 1);
    eaten += (b[11] - 500) / 40;
  }
  EXPECT_EQ(dump.header.at("food") + eaten, 639 * 349 / 10);
}

TEST(LabFlags, ABadFlagEndsWithExitCodeTwoAndOneLineNamingIt) {
  struct Case {
    const char* flags;
    const char* named;
  };
  const Case cases[] = {
      {"--colour 3", "--colour"},          {"--bugs 0", "--bugs"},
      {"--bugs 101", "--bugs"},            {"--multiplier 50", "--multiplier"},
      {"--rate 0", "--rate"},              {"--adapter foo", "--adapter"},
      {"--seed -1", "--seed"},             {"--seed 4294967296", "--seed"},
      {"--ticks abc", "--ticks"},          {"--restart --new 5", "--restart"},
      {"--new 5 --restart", "--new"},      {"--seed 1 --bugs", "--bugs"},
      {"--standard 0", "--standard"},      {"--new 101", "--new"},
      {"--seed 2 --bugs 5x", "--bugs"},
      // A flag given twice is refused, even with the same value.
      {"--seed 1 --seed 2", "--seed: given twice"},
      {"--bugs 5 --ticks 9 --bugs 5", "--bugs: given twice"},
      {"--restart --restart", "--restart: given twice"},
      {"--dump --ticks 3 --dump", "--dump: given twice"},
  };
  for (const Case& c : cases) {
    // Standard error into the pipe, standard output thrown away.
    const Output out = RunShell(Lab(c.flags) + " 2>&1 >/dev/null");
    EXPECT_EQ(out.exitCode, 2) << c.flags;
    ASSERT_FALSE(out.text.empty()) << c.flags;
    EXPECT_EQ(out.text.find('\n'), out.text.size() - 1) << c.flags << ": " << out.text;
    EXPECT_NE(out.text.find(c.named), std::string::npos) << c.flags << ": " << out.text;
  }
}

TEST(LabFlags, ABadFlagRunsNothing) {
  const Output out = RunShell(Lab("--seed 3 --ticks 10 --dump --bugs 0 2>/dev/null"));
  EXPECT_EQ(out.exitCode, 2);
  EXPECT_EQ(out.text, "");
}

namespace fs = std::filesystem;

// A directory of the test's own, removed when it ends.
struct Scratch {
  fs::path path = fs::path(::testing::TempDir()) /
                  ("lab-flags-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(getpid()));
  Scratch() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Scratch() { fs::remove_all(path); }
  std::string At(const char* name) const { return "'" + (path / name).string() + "'"; }
};

// An interval is 1 up to the longest run; a CSV's of 0 would divide by zero,
// a series' of 0 would write none of what was asked for.
const char* const kIntervalFlags[] = {"--every", "--png-every", "--save-every"};

TEST(LabFlags, AnIntervalOutsideOneToTheLargestOrNotAWholeNumberIsRefused) {
  const Scratch scratch;
  const char* const values[] = {"0",   "-0",  "-1",  "1000000000001", "99999999999999999999",
                                "ten", "5x",  "1.5", "0x10",          "''"};
  for (const char* flag : kIntervalFlags) {
    // Each as it would be used: the CSV's interval with a CSV, a series' with its directory.
    const std::string output =
        std::string(flag) == "--every" ? " --csv " + scratch.At("rows.csv") : " " + scratch.At("series");
    for (const char* value : values) {
      const std::string flags = std::string("--seed 1 --ticks 5 ") + flag + " " + value + output;
      const Output out = RunShell(Lab(flags) + " 2>&1");
      const std::string shown = std::string(value) == "''" ? "" : value;
      EXPECT_EQ(out.exitCode, 2) << flags;
      EXPECT_EQ(out.text, std::string("vantrel-lab: ") + flag + ": \"" + shown +
                              "\" is not a whole number 1..1000000000000\n")
          << flags;
      EXPECT_TRUE(fs::is_empty(scratch.path)) << flags << " wrote something";
      fs::remove_all(scratch.path);
      fs::create_directories(scratch.path);
    }
  }
}

// What a run of three ticks wrote: the ticks of a CSV's rows, or the names in a directory.
std::string Written(const fs::path& path) {
  std::string written;
  if (fs::is_directory(path)) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) written += name + " ";
    return written;
  }
  bool found = false;
  std::istringstream rows(ReadFile(path.string(), found));
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) written += row.substr(0, row.find(',')) + " ";
  return found ? written : "nothing";
}

TEST(LabFlags, AnIntervalOfOneOrTheLargestIsTakenAsWritten) {
  const Scratch scratch;
  const struct {
    const char* flags;
    const char* output;  // in the scratch directory
    const char* written;
  } cases[] = {
      {"--every 1 --csv", "rows.csv", "0 1 2 3 "},
      {"--every 1000000000000 --csv", "rows.csv", "0 "},
      {"--png-every 1", "frames", "frame-000000.png frame-000001.png frame-000002.png frame-000003.png "},
      {"--png-every 1000000000000", "frames", "frame-000000.png "},
      {"--save-every 1", "worlds",
       "tick-000000000000.world tick-000000000001.world tick-000000000002.world tick-000000000003.world "},
      {"--save-every 1000000000000", "worlds", "tick-000000000000.world "},
  };
  for (const auto& c : cases) {
    const std::string flags = std::string("--seed 1 --adapter cga --ticks 3 ") + c.flags + " " + scratch.At(c.output);
    const Output out = RunShell(Lab(flags) + " 2>&1");
    EXPECT_EQ(out.exitCode, 0) << flags << ": " << out.text;
    EXPECT_EQ(out.text, "") << flags;
    EXPECT_EQ(Written(scratch.path / c.output), c.written) << flags;
    fs::remove_all(scratch.path / c.output);
  }
}

}  // namespace
