// vantrel-lab --png-every K DIR: numbered snapshots for a film, and the flag's
// errors; and the tick loop stopping when its report fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "control/world.h"
#include "lab/lab_run.h"
#include "platform/video.h"
#include "tests/lab/run_lab.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("frames-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The path inside single quotes on the test's shell line.
  static std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    return quoted += "'";
  }

  fs::path root_;
};

// Width and height from a PNG's IHDR chunk; 0, 0 when it is no PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& path) {
  const std::string bytes = ReadWholeFile(path.string());
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

TEST_F(Frames, WritesTickZeroThenEveryKIntoANewNestedDirectory) {
  // A space and shell characters in the name: the lab itself runs no shell.
  const fs::path dir = root_ / "a b;$(true)" / "film";
  const LabOutput run = RunLab("--seed 1 --ticks 20 --png-every 7 " + Quoted(dir));
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(run.text, "");
  for (const char* name : {"frame-000000.png", "frame-000001.png", "frame-000002.png"}) {
    EXPECT_EQ(PngSize(dir / name), std::make_pair(640u, 350u)) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "frame-000003.png"));  // tick 21 is not run

  // Frame n is page 0 after tick n*K, as --png writes it at the end of a run that long.
  for (const auto& [ticks, frame] : {std::pair{"0", "frame-000000.png"}, std::pair{"14", "frame-000002.png"}}) {
    const fs::path single = root_ / (std::string("single-") + ticks + ".png");
    ASSERT_EQ(RunLab(std::string("--seed 1 --ticks ") + ticks + " --png " + Quoted(single)).status, 0);
    EXPECT_EQ(ReadWholeFile((dir / frame).string()), ReadWholeFile(single.string())) << frame;
  }
}

TEST_F(Frames, ExistingDirectoryIsUsedAsItIs) {
  const LabOutput run = RunLab("--seed 2 --adapter cga --ticks 3 --png-every 1 " + Quoted(root_));
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(PngSize(root_ / "frame-000003.png"), std::make_pair(320u, 200u));
}

TEST_F(Frames, BadFlagIsOneLineNamingItWithExitCodeTwo) {
  fs::create_directories(root_ / "taken");
  const fs::path file = root_ / "plain-file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const struct {
    std::string flags, message;
  } cases[] = {
      {"--png-every", "--png-every: needs a value"},
      {"--png-every 5", "--png-every: needs a value"},
      {"--png-every 0 d", "--png-every: \"0\" is not a whole number 1..1000000000000"},
      {"--png-every ten d", "--png-every: \"ten\" is not a whole number 1..1000000000000"},
      {"--png-every 5 ''", "--png-every: the directory must not be empty"},
      {"--png-every 5 " + Quoted(file), "--png-every: cannot create directory " + file.string() + ": "},
      {"--png-every 5 " + Quoted(file / "under"),
       "--png-every: cannot create directory " + (file / "under").string() + ": "},
  };
  for (const auto& c : cases) {
    const LabOutput run = RunLab("--seed 1 --ticks 5 " + c.flags);
    EXPECT_EQ(run.status, 2) << c.flags;
    EXPECT_EQ(run.text.rfind("vantrel-lab: " + c.message, 0), 0u) << c.flags << " -> " << run.text;
    EXPECT_EQ(run.text.find('\n'), run.text.size() - 1) << c.flags << " -> " << run.text;
  }
}

// A frame is only ever a new file: a name the run would come to that is
// taken already (here by a directory) refuses the run before its first frame.
TEST_F(Frames, FrameThatCannotBeWrittenIsRefusedBeforeTheRun) {
  fs::create_directories(root_ / "frame-000002.png");  // a directory where a frame should go
  const LabOutput run = RunLab("--seed 1 --ticks 100 --summary --png-every 3 " + Quoted(root_));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.text, "vantrel-lab: --png-every: " + (root_ / "frame-000002.png").string() +
                          " exists already, and numbered files never replace one: move it away or give another "
                          "directory\n");
  EXPECT_FALSE(fs::exists(root_ / "frame-000000.png"));
  EXPECT_FALSE(fs::exists(root_ / "frame-000001.png"));
  EXPECT_TRUE(fs::is_empty(root_ / "frame-000002.png"));
}

TEST(LabTicks, CallbackReturningFalseStopsTheRunAfterThatTick) {
  WorldParameters world = DefaultWorldParameters();
  world.seed = 4;
  ASSERT_TRUE(StartWorld(world)) << GraphErrorText();
  long long last = 0;
  const SnapshotRun run = RunLabTicks(1000, [&](long long t) {
    last = t;
    return t < 37;
  });
  EXPECT_EQ(run.tick, 37u);
  EXPECT_EQ(last, 37);
}

}  // namespace
