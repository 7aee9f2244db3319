// The lab's input and outputs as files: two paths of one run that name the same
// file are refused before anything is written, whatever their spelling; a
// link is written through; a FIFO given as the world file is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/lab/run_lab.h"

namespace fs = std::filesystem;

namespace {

class OutputPaths : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/output-paths-test-XXXXXX";
    root_ = mkdtemp(name);
    fs::create_directories(root_ + "/sub");
    ASSERT_EQ(RunLab("--seed 4 --adapter cga --bugs 10 --ticks 50 --save " + At("day1.world")).status, 0);
    day1_ = ReadWholeFile(At("day1.world"));
    ASSERT_GT(day1_.size(), 2000u);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string At(const std::string& name) const { return root_ + "/" + name; }

  std::string root_;
  std::string day1_;  // the world file's bytes, which no refused run may change
};

}  // namespace

TEST_F(OutputPaths, PathsThatNameOneFileAreRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(symlink("day1.world", At("to-day1").c_str()), 0);
  const std::string day1 = At("day1.world");
  const struct {
    std::string flags, message;
  } cases[] = {
      {"--load " + day1 + " --csv " + day1, "--csv: " + day1 + " is the same file as --load " + day1},
      {"--load " + day1 + " --csv " + At("./day1.world"),
       "--csv: " + At("./day1.world") + " is the same file as --load " + day1},
      {"--load " + day1 + " --png " + At("sub/../day1.world"),
       "--png: " + At("sub/../day1.world") + " is the same file as --load " + day1},
      {"--load " + At("to-day1") + " --save " + day1,
       "--save: " + day1 + " is the same file as --load " + At("to-day1")},
      {"--seed 1 --csv " + At("x") + " --save " + At("x"),
       "--save: " + At("x") + " is the same file as --csv " + At("x")},
      {"--seed 1 --png " + At("y") + " --csv " + At("sub/../y"),
       "--png: " + At("y") + " is the same file as --csv " + At("sub/../y")},
      {"--seed 1 --png " + At("sub") + "/../day1.world --save " + day1,
       "--save: " + day1 + " is the same file as --png " + At("sub") + "/../day1.world"},
      // The numbered files may come to any name of their form in their directory.
      {"--seed 1 --png-every 10 " + At("frames") + " --png " + At("frames/frame-000003.png"),
       "--png: " + At("frames/frame-000003.png") + " may be overwritten by --png-every " + At("frames")},
      {"--seed 1 --csv " + At("frames/frame-1234567.png") + " --png-every 10 " + At("sub/../frames"),
       "--csv: " + At("frames/frame-1234567.png") + " may be overwritten by --png-every " + At("sub/../frames")},
      {"--seed 1 --save-every 100 " + At("keep") + " --save " + At("keep/tick-000000000100.world"),
       "--save: " + At("keep/tick-000000000100.world") + " may be overwritten by --save-every " + At("keep")},
      {"--load " + day1 + " --save-every 100 " + At("sub") + " --save " + At("sub/tick-000000000000.world"),
       "--save: " + At("sub/tick-000000000000.world") + " may be overwritten by --save-every " + At("sub")},
      {"--seed 1 --png-every 10 " + At("out") + " --csv " + At("out"),
       "--png-every: " + At("out") + " is the same file as --csv " + At("out")},
      {"--load " + day1 + " --save-every 10 " + At("to-day1"),
       "--save-every: " + At("to-day1") + " is the same file as --load " + day1},
      {"--load " + At("to-day1") + " --lineage " + day1,
       "--lineage: " + day1 + " is the same file as --load " + At("to-day1")},
      {"--seed 1 --lineage " + At("keep/tick-000000000200.world") + " --save-every 100 " + At("keep"),
       "--lineage: " + At("keep/tick-000000000200.world") + " may be overwritten by --save-every " + At("keep")},
  };
  for (const auto& c : cases) {
    const LabOutput out = RunLab(c.flags + " --ticks 100");
    EXPECT_EQ(out.status, 2) << c.flags;
    EXPECT_EQ(out.text, "vantrel-lab: " + c.message + "\n") << c.flags;
  }
  EXPECT_TRUE(ReadWholeFile(day1) == day1_) << "a refused run changed the world file";
  // Nothing was made: no file, no directory of numbered files.
  for (const char* name : {"x", "y", "frames", "keep", "out"}) EXPECT_FALSE(fs::exists(At(name))) << name;
  EXPECT_TRUE(fs::is_empty(At("sub")));
  EXPECT_TRUE(fs::is_symlink(At("to-day1")));
}

TEST_F(OutputPaths, PathsApartRunAsAsked) {
  const struct {
    std::string flags;
    const char* made;  // a file the run writes
  } cases[] = {
      {"--png-every 10 " + At("both") + " --save-every 10 " + At("both"), "both/frame-000002.png"},
      {"--png-every 10 " + At("sub") + " --csv " + At("sub/frame-00001.png"), "sub/frame-00001.png"},
      {"--png-every 10 " + At("sub") + " --csv " + At("sub/frame-0000001.png"), "sub/frame-0000001.png"},
      {"--save-every 10 " + At("sub") + " --png " + At("sub/tick-000000000010.png"), "sub/tick-000000000010.png"},
      {"--png-every 10 " + At("sub") + " --csv " + At("frame-000003.png"), "frame-000003.png"},
      {"--load " + At("day1.world") + " --save " + At("day2.world"), "day2.world"},
  };
  for (const auto& c : cases) {
    const LabOutput out = RunLab(c.flags + " --ticks 20");
    EXPECT_EQ(out.status, 0) << c.flags << ": " << out.text;
    EXPECT_TRUE(fs::exists(At(c.made))) << c.made;
  }
}

// A link named by --save, --png or --csv stays a link, and the file it leads
// to is the one written, in its own directory.
TEST_F(OutputPaths, LinkIsWrittenThroughAndKept) {
  fs::create_directories(At("links"));
  for (const char* name : {"w.world", "p.png", "r.csv", "new.world"})
    fs::create_symlink(std::string("../sub/") + name, At(std::string("links/") + name));
  std::FILE* f = std::fopen(At("sub/w.world").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const LabOutput out = RunLab("--seed 4 --adapter cga --bugs 10 --ticks 50 --save " + At("links/w.world") + " --png " +
                               At("links/p.png") + " --csv " + At("links/r.csv"));
  ASSERT_EQ(out.status, 0) << out.text;
  for (const char* name : {"w.world", "p.png", "r.csv"}) {
    EXPECT_TRUE(fs::is_symlink(At(std::string("links/") + name))) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(At(std::string("sub/") + name)))) << name;
  }
  EXPECT_TRUE(ReadWholeFile(At("sub/w.world")) == day1_) << "the link's target is not the world saved";
  // A link that leads nowhere yet makes the file it names.
  ASSERT_EQ(RunLab("--load " + At("day1.world") + " --ticks 0 --save " + At("links/new.world")).status, 0);
  EXPECT_TRUE(ReadWholeFile(At("sub/new.world")) == day1_);
  std::vector<std::string> links;
  for (const auto& e : fs::directory_iterator(At("links"))) links.push_back(e.path().filename().string());
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, (std::vector<std::string>{"new.world", "p.png", "r.csv", "w.world"}));
}

// A FIFO would hold the run forever waiting for a writer; the limit of 20 s
// turns such a wait into a failure here.
TEST_F(OutputPaths, FifoAsTheWorldFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
  const LabOutput out = RunLab("--load " + At("fifo") + " --dump", "timeout 20");
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.text, "vantrel-lab: " + At("fifo") + ": not a regular file\n");
}
