// Saving and resuming through the lab, as a person would from a shell: a world
// saved at tick N and resumed to M is the straight run to M, byte for byte;
// a branch changes only the settings it names.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <zlib.h>

#include "snapshot/snapshot.h"
#include "snapshot/snapshot_format.h"
#include "tests/lab/run_lab.h"

namespace {

struct Scratch {
  std::string dir;
  Scratch() {
    char name[] = "/tmp/resume-test-XXXXXX";
    dir = mkdtemp(name);
  }
  ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string operator/(const std::string& name) const { return dir + "/" + name; }
};

struct ResumeCase {
  const char* name;
  const char* world;  // the world's flags
  long long saveAt, endAt;
};

void PrintTo(const ResumeCase& c, std::ostream* out) { *out << c.name; }

const std::string kReports = " --dump --summary-header --summary";

}  // namespace

class ResumeEqualsStraightRun : public testing::TestWithParam<ResumeCase> {};

// The dump, the summary and the world file at the end are all the same: the
// file holds page 1 and the generator's state, which the dump does not show.
TEST_P(ResumeEqualsStraightRun, ByteForByte) {
  const ResumeCase& c = GetParam();
  const Scratch tmp;
  const std::string end = " --ticks " + std::to_string(c.endAt);
  const LabOutput straight = RunLab(std::string(c.world) + end + kReports + " --save " + tmp / "straight");
  ASSERT_EQ(straight.status, 0) << straight.text;

  const LabOutput first = RunLab(std::string(c.world) + " --ticks " + std::to_string(c.saveAt) + " --save " + tmp / "at-n");
  ASSERT_EQ(first.status, 0) << first.text;
  const LabOutput resumed = RunLab("--load " + tmp / "at-n" + " --ticks " + std::to_string(c.endAt - c.saveAt) +
                                   kReports + " --save " + tmp / "resumed");
  ASSERT_EQ(resumed.status, 0) << resumed.text;
  EXPECT_EQ(resumed.text, straight.text);
  const std::string a = ReadWholeFile(tmp / "straight"), b = ReadWholeFile(tmp / "resumed");
  EXPECT_GT(a.size(), 2000u);
  EXPECT_TRUE(a == b) << "the world files differ";
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ResumeEqualsStraightRun,
    testing::Values(
        ResumeCase{"Vga", "--seed 3 --adapter vga --bugs 20 --rate 100", 700, 1500},
        ResumeCase{"FromTickZero", "--seed 4 --adapter vga --bugs 30", 0, 500},
        ResumeCase{"Cga", "--seed 7 --adapter cga --bugs 30 --standard 40 --multiplier 20", 1000, 1400},
        ResumeCase{"Mcga", "--seed 8 --adapter mcga --bugs 10", 300, 900},
        ResumeCase{"Att400", "--seed 9 --adapter att400 --bugs 10", 300, 900},
        ResumeCase{"Ega", "--seed 10 --adapter ega --bugs 10", 300, 900},
        ResumeCase{"Ega64", "--seed 12 --adapter ega64 --bugs 10", 300, 900},
        ResumeCase{"EgaMono", "--seed 13 --adapter egamono --bugs 10", 300, 900},
        ResumeCase{"Ibm8514", "--seed 14 --adapter ibm8514 --bugs 10", 300, 900},
        ResumeCase{"HercMono", "--seed 11 --adapter hercmono --bugs 20 --standard 30 --multiplier 5", 2000, 3000},
        ResumeCase{"Pc3270", "--seed 15 --adapter pc3270 --bugs 10", 300, 900},
        // Dies out at tick 7402 and stops there.
        ResumeCase{"RestartStopsAtTheExtinction", "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --restart",
                   7000, 9000},
        // Dies out at tick 7402 and is refilled; saved before, resumed after.
        ResumeCase{"AcrossAnExtinction", "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --new 5",
                   7000, 8000},
        // Dies out and is refilled several times; saved after some, before others.
        ResumeCase{"RefilledOften", "--seed 2 --adapter cga --bugs 10 --standard 1 --multiplier 1 --rate 1 --new 12",
                   2500, 6000}),
    [](const testing::TestParamInfo<ResumeCase>& c) { return std::string(c.param.name); });

TEST(Branch, WithTheSameSettingsIsTheStraightRun) {
  const Scratch tmp;
  const std::string world = "--seed 5 --adapter cga --bugs 20 --standard 40 --multiplier 10 --rate 60 --new 20";
  const LabOutput straight = RunLab(world + " --ticks 1200" + kReports);
  ASSERT_EQ(RunLab(world + " --ticks 500 --save " + tmp / "w").status, 0);
  const LabOutput branched =
      RunLab("--load " + tmp / "w" + " --standard 40 --multiplier 10 --rate 60 --new 20 --ticks 700" + kReports);
  ASSERT_EQ(branched.status, 0) << branched.text;
  EXPECT_EQ(branched.text, straight.text);
}

// The summary's columns of the flags show the settings the world runs with.
TEST(Branch, OtherSettingsTakeOverAndRepeat) {
  const Scratch tmp;
  const std::string world = "--seed 5 --adapter cga --bugs 20 --standard 40 --multiplier 10 --rate 60 --new 20";
  ASSERT_EQ(RunLab(world + " --ticks 500 --save " + tmp / "w").status, 0);
  const std::string branch = "--load " + tmp / "w" + " --standard 90 --multiplier 3 --rate 30 --restart --ticks 700";
  const LabOutput once = RunLab(branch + " --summary --dump --save " + tmp / "b1");
  const LabOutput again = RunLab(branch + " --summary --dump --save " + tmp / "b2");
  ASSERT_EQ(once.status, 0) << once.text;
  EXPECT_EQ(once.text, again.text);
  EXPECT_TRUE(ReadWholeFile(tmp / "b1") == ReadWholeFile(tmp / "b2"));
  const std::string summary = SplitText(once.text, '\n').back();
  EXPECT_EQ(summary.substr(0, summary.find(",1200,")), "5,cga,20,90,3,30,1,") << summary;
  EXPECT_NE(once.text, RunLab(world + " --ticks 1200 --summary --dump").text);
  // The branch's file carries the new settings on.
  const LabOutput onward = RunLab("--load " + tmp / "b1" + " --ticks 0 --summary");
  EXPECT_EQ(SplitText(onward.text, '\n').back().substr(0, 25), "5,cga,20,90,3,30,1,,1200,") << onward.text;
}

TEST(Branch, NewBugsRefillAWorldThatStoppedAtItsExtinction) {
  const Scratch tmp;
  const std::string world = "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --restart";
  ASSERT_EQ(RunLab(world + " --ticks 9000 --save " + tmp / "dead").status, 0);
  // Resumed as it was, the world has ended: no tick runs.
  const LabOutput ended = RunLab("--load " + tmp / "dead" + " --ticks 100 --dump");
  EXPECT_EQ(ended.text.substr(0, ended.text.find('\n')), "tick 7402");
  const LabOutput refilled = RunLab("--load " + tmp / "dead" + " --new 7 --ticks 100 --dump");
  ASSERT_EQ(refilled.status, 0) << refilled.text;
  EXPECT_EQ(refilled.text.substr(0, refilled.text.find("totalFissions")), "tick 7502\npopulation 7\n");
}

// The ticks asked for count from the file's tick, whether or not the world
// still runs: resumed past its end, an ended world's summary is the line of
// the straight run asked for as many ticks in all.
TEST(Resume, AWorldThatStoppedAtItsExtinctionSummarisesAsTheStraightRun) {
  const Scratch tmp;
  const std::string world = "--seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --restart";
  ASSERT_EQ(RunLab(world + " --ticks 8000 --save " + tmp / "dead").status, 0);
  const LabOutput straight = RunLab(world + " --ticks 9000 --summary");
  const LabOutput resumed = RunLab("--load " + tmp / "dead" + " --ticks 1598 --summary");
  ASSERT_EQ(resumed.status, 0) << resumed.text;
  EXPECT_EQ(resumed.text, straight.text);
  EXPECT_EQ(SplitText(resumed.text, ',')[8], "9000") << resumed.text;
}

struct RefusedFlags {
  const char* flags;
  const char* message;
};

TEST(Resume, FlagsThatTheWorldFileFixesAreRefused) {
  const Scratch tmp;
  ASSERT_EQ(RunLab("--seed 1 --adapter cga --ticks 10 --save " + tmp / "w").status, 0);
  const RefusedFlags cases[] = {
      {"--adapter vga", "vantrel-lab: --adapter: the world file fixes the adapter; leave it out with --load\n"},
      {"--bugs 5", "vantrel-lab: --bugs: the world file fixes the bugs; leave it out with --load\n"},
      {"--seed 9", "vantrel-lab: --seed: the world file fixes the seed; leave it out with --load\n"},
  };
  for (const RefusedFlags& c : cases) {
    const LabOutput out = RunLab("--load " + tmp / "w" + " " + c.flags);
    EXPECT_EQ(out.status, 2) << c.flags;
    EXPECT_EQ(out.text, c.message);
  }
}

TEST(Resume, BadFileGetsOneLineNamingItAndExitTwo) {
  const Scratch tmp;
  ASSERT_EQ(RunLab("--seed 1 --adapter cga --ticks 10 --save " + tmp / "w").status, 0);
  std::string bytes = ReadWholeFile(tmp / "w");
  bytes[bytes.size() / 2] ^= 1;
  std::FILE* f = std::fopen((tmp / "damaged").c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  const LabOutput damaged = RunLab("--load " + tmp / "damaged" + " --dump");
  EXPECT_EQ(damaged.status, 2);
  EXPECT_EQ(damaged.text, "vantrel-lab: " + tmp / "damaged" + ": fails its checksum: the file is damaged\n");
  const LabOutput missing = RunLab("--load " + tmp / "none");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.text, "vantrel-lab: " + tmp / "none" + ": cannot open: No such file or directory\n");
}

// A generator of nothing but 0 would draw nothing else, and the tick's
// placement would look for an empty spot for ever: the file is refused.
TEST(Resume, AGeneratorOfNothingButZeroIsRefusedBeforeTheRun) {
  const Scratch tmp;
  ASSERT_EQ(RunLab("--seed 1 --adapter cga --ticks 10 --save " + tmp / "w").status, 0);
  std::string bytes = ReadWholeFile(tmp / "w");
  std::fill(bytes.begin() + 82, bytes.begin() + 82 + 624 * 4, '\0');
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
  std::FILE* f = std::fopen((tmp / "zero").c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  const LabOutput zero = RunLab("--load " + tmp / "zero" + " --ticks 10 --dump");
  EXPECT_EQ(zero.status, 2);
  EXPECT_EQ(zero.text, "vantrel-lab: " + tmp / "zero" +
                           ": has a generator whose 624 words are all 0, which it never reaches: it would draw only 0\n");
}

TEST(Resume, SaveEveryWritesNumberedWorldsThatResume) {
  const Scratch tmp;
  const std::string world = "--seed 6 --adapter cga --bugs 15 --standard 15";
  ASSERT_EQ(RunLab(world + " --ticks 1000 --save-every 400 " + tmp / "keep").status, 0);
  std::vector<std::string> names;
  DIR* dir = opendir((tmp / "keep").c_str());
  ASSERT_NE(dir, nullptr);
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"tick-000000000000.world", "tick-000000000400.world",
                                             "tick-000000000800.world"}));
  EXPECT_EQ(RunLab("--load " + tmp / "keep/tick-000000000400.world --ticks 600 --dump").text,
            RunLab(world + " --ticks 1000 --dump").text);
}

TEST(Resume, SaveThatCannotBeWrittenFailsBeforeTheRun) {
  const LabOutput out = RunLab("--seed 1 --ticks 10 --save /dev/full");
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.text, "vantrel-lab: --save: /dev/full: not a regular file\n");
}

namespace {

// Output of a shell line, stderr joined in.
std::string Shell(const std::string& line) {
  std::string text;
  std::FILE* pipe = popen((line + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

}  // namespace

// A shell loop that waits, at most ten seconds, for the lab to save tick 0 into
// dir, which it does once it watches for the stop signals, and says whether it came.
std::string WaitForTickZero(const std::string& dir) {
  const std::string file = "'" + dir + "/tick-000000000000.world'";
  return "for i in $(seq 100); do [ -e " + file + " ] && break; sleep 0.1; done; " + "if [ -e " + file +
         " ]; then echo tick 0 saved; else echo tick 0 not saved in 10 s; fi; ";
}

// Stopped by a signal, the run finishes its tick, saves the world whole and
// says how it ended; the world resumes as the straight run would have gone on.
TEST(Resume, StopSignalSavesTheWorldAsItStood) {
  const struct {
    const char* name;
    const char* status;
  } signals[] = {{"INT", "status 130"}, {"TERM", "status 143"}};
  for (const auto& s : signals) {
    const Scratch tmp;
    const std::string world = "--seed 2 --adapter cga --bugs 30 --standard 30";
    const std::string run = "'" + std::string(VANTREL_LAB) + "' " + world + " --ticks 1000000000 --summary --save " +
                            tmp / "w" + " --save-every 100000000 " + tmp / "started";
    const std::string out = Shell(run + " & pid=$!; " + WaitForTickZero(tmp / "started") + "sleep 0.2; kill -" +
                                  s.name + " $pid; wait $pid; echo status $?");
    const std::vector<std::string> lines = SplitText(out, '\n');
    ASSERT_EQ(lines.size(), 3u) << out;
    ASSERT_EQ(lines[0], "tick 0 saved") << s.name;
    EXPECT_EQ(lines[2], s.status);
    const std::string ticksRun = SplitText(lines[1], ',')[9];
    ASSERT_GT(std::stoll(ticksRun), 0) << lines[1];
    const LabOutput resumed = RunLab("--load " + tmp / "w" + " --ticks 50 --dump");
    const LabOutput straight = RunLab(world + " --ticks " + std::to_string(std::stoll(ticksRun) + 50) + " --dump");
    EXPECT_EQ(resumed.text, straight.text) << s.name;
  }
}

// The generator's state is the same on the vector and the plain path, so a
// world saved on one resumes on the other as the straight run goes on.
TEST(Resume, WorldSavedOnOnePathResumesOnTheOther) {
  const Scratch tmp;
  const std::string lab = "'" + std::string(VANTREL_LAB) + "' ";
  const std::string world = "--seed 8 --adapter vga --bugs 25 --rate 100";
  const std::string straight = Shell(lab + world + " --ticks 1500 --dump");
  Shell(lab + world + " --ticks 600 --save " + tmp / "auto");
  Shell("VANTREL_CPU=plain " + lab + world + " --ticks 600 --save " + tmp / "plain");
  EXPECT_TRUE(ReadWholeFile(tmp / "auto") == ReadWholeFile(tmp / "plain"));
  EXPECT_EQ(Shell("VANTREL_CPU=plain " + lab + "--load " + tmp / "auto" + " --ticks 900 --dump"), straight);
  EXPECT_EQ(Shell(lab + "--load " + tmp / "plain" + " --ticks 900 --dump"), straight);
}

namespace {

struct PinnedWorld {
  const char* name;
  const char* flags;
  std::size_t size;
  std::uint32_t crc;  // of every byte before the file's own checksum
  bool countersSet;   // every counter past its start, so that each field's bytes are pinned
};

void PrintTo(const PinnedWorld& c, std::ostream* out) { *out << c.name; }

}  // namespace

// The file of a seeded world, pinned by its length and CRC-32: a change to the
// encoding (or to the world) shows here first. An older reader's files must stay
// readable, so a change to the format needs a new version, not a new CRC here.
// The CRC is taken before the file's own checksum: over the whole file, checksum
// included, every sound file gives the same value.
class SeededWorldFile : public testing::TestWithParam<PinnedWorld> {};

TEST_P(SeededWorldFile, KeepsItsBytes) {
  const PinnedWorld& c = GetParam();
  const Scratch tmp;
  ASSERT_EQ(RunLab(std::string(c.flags) + " --save " + tmp / "w").status, 0);
  const std::string bytes = ReadWholeFile(tmp / "w");
  ASSERT_EQ(bytes.size(), c.size);
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  EXPECT_EQ(crc32(0, data, static_cast<uInt>(bytes.size() - 4)), c.crc);
  EXPECT_EQ(crc32(0, data, static_cast<uInt>(bytes.size())), 0x2144df1cu);  // its checksum fits
  if (!c.countersSet) return;
  WorldImage image;
  std::string message;
  ASSERT_TRUE(DecodeSnapshot(data, bytes.size(), image, message)) << message;
  EXPECT_GT(image.totalFissions, 0);
  EXPECT_GT(image.totalDied, 0);
  EXPECT_GT(image.extinctions, 0);
  EXPECT_GT(image.firstExtinctionTick, 0u);
  EXPECT_GT(image.currentGeneration, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, SeededWorldFile,
    testing::Values(PinnedWorld{"Young", "--seed 1 --adapter cga --bugs 10 --ticks 300", 130766, 0x52e4fa82u, false},
                    // Died out once, refilled, and has since split and lost bugs again.
                    PinnedWorld{"AfterAnExtinction",
                                "--seed 5 --adapter cga --bugs 10 --standard 10 --multiplier 2 --rate 20 --new 10 "
                                "--ticks 9000",
                                130928, 0x7ade3992u, true}),
    [](const testing::TestParamInfo<PinnedWorld>& c) { return std::string(c.param.name); });

namespace {

// The world file at path with its tick set to `tick`, sealed again.
[[nodiscard]] ::testing::AssertionResult SetSavedTick(const std::string& path, std::uint64_t tick) {
  std::string bytes = ReadWholeFile(path);
  for (int i = 0; i < 8; ++i) bytes[39 + i] = static_cast<char>(tick >> (8 * i));
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return ::testing::AssertionFailure() << "cannot write " << path;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!written) return ::testing::AssertionFailure() << "cannot write all of " << path;
  return ::testing::AssertionSuccess();
}

}  // namespace

// The saved tick and --ticks together stop at the last tick a world counts to;
// one tick more is refused before anything runs or is written.
TEST(Resume, TicksPastTheLastTickAreRefusedBeforeTheRun) {
  const Scratch tmp;
  ASSERT_EQ(RunLab("--seed 1 --adapter cga --bugs 10 --ticks 10 --save " + tmp / "w").status, 0);
  ASSERT_TRUE(SetSavedTick(tmp / "w", kLastWorldTick - 5));
  const LabOutput last = RunLab("--load " + tmp / "w" + " --ticks 5 --dump");
  ASSERT_EQ(last.status, 0) << last.text;
  EXPECT_EQ(last.text.substr(0, last.text.find('\n')), "tick 1000000000000000");

  const LabOutput past = RunLab("--load " + tmp / "w" + " --ticks 6 --dump --save " + tmp / "after");
  EXPECT_EQ(past.status, 2);
  EXPECT_EQ(past.text,
            "vantrel-lab: --ticks: 6 more would take the world from tick 999999999999995 past tick "
            "1000000000000000, the last a world counts to\n");
  EXPECT_NE(access((tmp / "after").c_str(), F_OK), 0);

  // At the last tick, a world may still be resumed for no tick at all.
  ASSERT_TRUE(SetSavedTick(tmp / "w", kLastWorldTick));
  EXPECT_EQ(RunLab("--load " + tmp / "w" + " --ticks 0").status, 0);
  EXPECT_EQ(RunLab("--load " + tmp / "w" + " --ticks 1").status, 2);
}
