// The lab's input and outputs as files: two paths of one run that name the same
// file are refused before anything is written, whatever their spelling, one
// folder by two names too; a link is written through, but never by a numbered
// file, which never meets a name already there; a save removes no file it did
// not make; a FIFO given as the world file is refused at once.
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
  ASSERT_EQ(symlink("sub", At("to-sub").c_str()), 0);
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
      // One folder by two names: files that do not exist yet are one file too.
      {"--seed 1 --csv " + At("sub/new.csv") + " --png " + At("to-sub/new.csv"),
       "--png: " + At("to-sub/new.csv") + " is the same file as --csv " + At("sub/new.csv")},
      {"--seed 1 --png-every 10 " + At("to-sub/frames") + " --png " + At("sub/frames/frame-000003.png"),
       "--png: " + At("sub/frames/frame-000003.png") + " may be overwritten by --png-every " + At("to-sub/frames")},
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
  EXPECT_TRUE(fs::is_symlink(At("to-sub")));
}

TEST_F(OutputPaths, PathsApartRunAsAsked) {
  const struct {
    std::string flags;
    const char* made;  // a file the run writes
  } cases[] = {
      {"--png-every 10 " + At("both") + " --save-every 10 " + At("both"), "both/frame-000002.png"},
      {"--png-every 10 " + At("sub") + " --csv " + At("sub/frame-00001.png"), "sub/frame-00001.png"},
      {"--png-every 10 " + At("sub2") + " --csv " + At("sub2/frame-0000001.png"), "sub2/frame-0000001.png"},
      {"--save-every 10 " + At("sub") + " --png " + At("sub/tick-000000000010.png"), "sub/tick-000000000010.png"},
      {"--png-every 10 " + At("sub3") + " --csv " + At("frame-000003.png"), "frame-000003.png"},
      {"--load " + At("day1.world") + " --save " + At("day2.world"), "day2.world"},
  };
  fs::create_directories(At("sub2"));  // numbered files are new files: each run's in a directory of its own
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

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A save removes only what a killed save of this program left: a file that
// merely has such a name (a backup, notes, the run's own input or CSV, any
// file in a folder of frames) stays as it was.
TEST_F(OutputPaths, SavesRemoveNoFileTheyDidNotMake) {
  const std::string backup = At("day1.saving.backup"), notes = At("thesis.saving.draft1");
  fs::copy_file(At("day1.world"), backup);
  std::FILE* f = std::fopen(notes.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("notes\n", f);
  std::fclose(f);
  const LabOutput resumed = RunLab("--load " + backup + " --ticks 10 --save " + At("day2.world"));
  ASSERT_EQ(resumed.status, 0) << resumed.text;
  EXPECT_TRUE(ReadWholeFile(backup) == day1_) << "the run's own input was removed or changed";
  EXPECT_EQ(ReadWholeFile(notes), "notes\n");

  const std::string csv = At("run.saving.ABCDEF");
  const LabOutput run = RunLab("--seed 3 --ticks 1000 --every 100 --csv " + csv + " --png " + At("final.png"));
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(SplitText(ReadWholeFile(csv), '\n').size(), 12u) << "the run's own CSV was removed";

  fs::create_directories(At("film"));
  f = std::fopen(At("film/mydata.saving.123456").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("keep\n", f);
  std::fclose(f);
  const LabOutput frames = RunLab("--seed 3 --ticks 10 --png-every 5 " + At("film"));
  ASSERT_EQ(frames.status, 0) << frames.text;
  EXPECT_EQ(Names(At("film")), (std::vector<std::string>{"frame-000000.png", "frame-000001.png", "frame-000002.png",
                                                         "mydata.saving.123456"}));
  EXPECT_EQ(ReadWholeFile(At("film/mydata.saving.123456")), "keep\n");
}

// Numbered files are new files: a run whose series would come to a name
// already in its directory (a file of an earlier run, a link to another file,
// a link that leads nowhere) is refused before it writes anything, and the
// name and what it leads to stay as they were. Names the run does not come
// to do not stop it.
TEST_F(OutputPaths, NumberedFilesMeetingANameAreRefusedBeforeAnythingIsWritten) {
  const std::string day1 = At("day1.world");  // saved at tick 50
  fs::create_directories(At("saves"));
  fs::create_directories(At("frames"));
  fs::create_directories(At("old"));
  ASSERT_EQ(symlink("../day1.world", At("saves/tick-000000000053.world").c_str()), 0);
  ASSERT_EQ(symlink("../run.csv", At("frames/frame-000001.png").c_str()), 0);
  ASSERT_EQ(symlink("../nowhere.png", At("frames/frame-000002.png").c_str()), 0);
  ASSERT_EQ(RunLab("--seed 2 --ticks 4 --png-every 1 " + At("old")).status, 0);
  const struct {
    std::string flags, message;
  } cases[] = {
      {"--load " + day1 + " --ticks 5 --save-every 1 " + At("saves"),
       "--save-every: " + At("saves/tick-000000000053.world")},
      {"--seed 1 --ticks 3 --csv " + At("run.csv") + " --png-every 1 " + At("frames"),
       "--png-every: " + At("frames/frame-000001.png")},
      {"--load " + day1 + " --ticks 10 --png-every 25 " + At("frames"), "--png-every: " + At("frames/frame-000002.png")},
      {"--seed 1 --ticks 3 --png-every 1 " + At("old"), "--png-every: " + At("old/frame-000000.png")},
      {"--load " + day1 + " --ticks 30 --png-every 20 " + At("old"), "--png-every: " + At("old/frame-000003.png")},
  };
  for (const auto& c : cases) {
    const LabOutput out = RunLab(c.flags);
    EXPECT_EQ(out.status, 2) << c.flags;
    EXPECT_EQ(out.text, "vantrel-lab: " + c.message +
                            " exists already, and numbered files never replace one: move it away or give another "
                            "directory\n")
        << c.flags;
  }
  EXPECT_TRUE(ReadWholeFile(day1) == day1_) << "a numbered world was written through a link";
  EXPECT_FALSE(fs::exists(At("run.csv")));
  EXPECT_FALSE(fs::exists(At("nowhere.png")));
  EXPECT_EQ(Names(At("saves")), std::vector<std::string>{"tick-000000000053.world"});
  EXPECT_EQ(Names(At("frames")), (std::vector<std::string>{"frame-000001.png", "frame-000002.png"}));
  EXPECT_EQ(Names(At("old")).size(), 5u);
  // From tick 50 to 90 the frames every 11 ticks are 5 to 8, the worlds every
  // 2 ticks those of even ticks: none of the names there.
  const LabOutput apart = RunLab("--load " + day1 + " --ticks 40 --png-every 11 " + At("old") + " --save-every 2 " +
                                 At("saves"));
  ASSERT_EQ(apart.status, 0) << apart.text;
  EXPECT_EQ(Names(At("old")).size(), 9u);
  EXPECT_EQ(Names(At("saves")).size(), 22u);
  EXPECT_TRUE(fs::is_symlink(At("saves/tick-000000000053.world")));
}

// One folder under two names by a bind mount, in a mount namespace of the
// test's own: outputs that do not exist yet are one file all the same. Bind
// mounts take root (or a user namespace); elsewhere the test is skipped.
TEST_F(OutputPaths, OneFolderUnderTwoMountsIsOneFolder) {
  fs::create_directories(At("d1"));
  fs::create_directories(At("d2"));
  const std::string lab = std::string("'") + VANTREL_LAB + "' --seed 1 --ticks 10 ";
  const std::string runs = "mount --bind " + At("d1") + " " + At("d2") + " 2>/dev/null || exit 77; " + lab +
                           "--csv " + At("d1/new.csv") + " --png " + At("d2/new.csv") + " 2>&1; echo status $?; " + lab +
                           "--png-every 5 " + At("d2/frames") + " --save " + At("d1/frames/frame-000001.png") +
                           " 2>&1; echo status $?";
  std::string out;
  for (const char* unshare : {"unshare -m", "unshare -Urm"}) {
    out = Shell(std::string(unshare) + " sh -c '" + runs + "' || echo skipped $?");
    if (out.find("skipped") == std::string::npos) break;
  }
  if (out.find("skipped") != std::string::npos) GTEST_SKIP() << "no bind mount in a mount namespace here: " << out;
  EXPECT_EQ(out, "vantrel-lab: --png: " + At("d2/new.csv") + " is the same file as --csv " + At("d1/new.csv") +
                     "\nstatus 2\nvantrel-lab: --save: " + At("d1/frames/frame-000001.png") +
                     " may be overwritten by --png-every " + At("d2/frames") + "\nstatus 2\n");
  EXPECT_TRUE(fs::is_empty(At("d1")));
}
