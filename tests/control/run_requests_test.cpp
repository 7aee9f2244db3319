// What the panel asks of the run, carried out between ticks: its saves, which
// are new files that never replace nor write through anything under their
// names, and the requests that move the world only through the driver.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "control/run_requests.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "snapshot/snapshot.h"
#include "tests/support/driven_world.h"
#include "tests/support/world.h"

namespace {

// A fresh directory the test works in, as the program writes where it runs.
struct WorkIn {
  std::string dir, before;
  WorkIn() {
    char name[] = "/tmp/run-requests-test-XXXXXX";
    dir = mkdtemp(name);
    char here[4096];
    before = getcwd(here, sizeof here) != nullptr ? here : "/";
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~WorkIn() {
    EXPECT_EQ(chdir(before.c_str()), 0);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::string operator/(const std::string& name) const { return dir + "/" + name; }
};

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string LinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t n = readlink(path.c_str(), target, sizeof target);
  return n < 0 ? "" : std::string(target, static_cast<std::size_t>(n));
}

// A save as the panel makes it, and the name it gives its first file.
struct Save {
  const char* what;
  const char* ending;  // of the world's own name: vantrel-seed3-tick700<ending>
  std::function<void(DrivenWorld&)> make;
};

const Save kSaves[] = {
    {"Save world", ".world", [](DrivenWorld& w) { FeedSaveWorld(); w.Answer(); }},
    {"Export CSV", "-run.csv", [](DrivenWorld& w) { FeedExportCsv(); w.Answer(); }},
    {"Screenshot", ".png", [](DrivenWorld&) { FeedScreenshot(); }},
    {"Chart PNGs", "-population-run.png", [](DrivenWorld&) { FeedChartPictures(); }},
};

// Whatever has a save's name already, a file, a link to one or a link that
// leads nowhere, stays as it was: the save is the next free name's new file.
// (A save that picked a free name and then wrote over it would follow the
// dangling link and make its target, or replace the file it found.)
TEST(RunRequests, APanelSaveNeverReplacesNorWritesThroughWhatHasItsName) {
  for (const Save& save : kSaves) {
    SCOPED_TRACE(save.what);
    const WorkIn here;
    DrivenWorld w(TestWorld(kVga, 3, 20));
    w.Ticks(700);
    const std::string name = std::string("vantrel-seed3-tick700") + save.ending;
    const std::string second = std::string("vantrel-seed3-tick700-2") + save.ending;
    const std::string third = std::string("vantrel-seed3-tick700-3") + save.ending;
    const std::string fourth = std::string("vantrel-seed3-tick700-4") + save.ending;
    ASSERT_EQ(symlink("elsewhere/target", name.c_str()), 0);  // leads nowhere
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    std::ofstream(second) << "kept";
    ASSERT_EQ(symlink(second.c_str(), third.c_str()), 0);  // leads to a file
    save.make(w);
    EXPECT_FALSE(Feed().said.failed) << Feed().said.text;
    EXPECT_NE(std::string(Feed().said.text).find(fourth), std::string::npos) << Feed().said.text;
    EXPECT_FALSE(Exists(here / "elsewhere/target")) << "written through the dangling link";
    EXPECT_EQ(LinkTarget(name), "elsewhere/target");
    EXPECT_EQ(Contents(second), "kept");
    EXPECT_EQ(LinkTarget(third), second);
    EXPECT_GT(Contents(fourth).size(), 0u);
  }
}

// Saved twice at the same tick, the world's file is kept and a second one made
// beside it; both are the world the lab resumes from.
TEST(RunRequests, SaveWorldTwiceAtOneTickMakesTwoFilesOfThatWorld) {
  const WorkIn here;
  DrivenWorld w(TestWorld(kCga, 9, 30));
  w.Ticks(321);
  std::string said;
  ASSERT_TRUE(SaveWorldOf(w.run, said)) << said;
  EXPECT_EQ(said, "vantrel-seed9-tick321.world");
  ASSERT_TRUE(SaveWorldOf(w.run, said)) << said;
  EXPECT_EQ(said, "vantrel-seed9-tick321-2.world");
  EXPECT_EQ(Contents("vantrel-seed9-tick321.world"), Contents("vantrel-seed9-tick321-2.world"));
  WorldParameters saved{};
  std::string message;
  ASSERT_TRUE(ReadSnapshot("vantrel-seed9-tick321-2.world", saved, message)) << message;
  EXPECT_EQ(saved.seed, 9u);
}

// A folder gone from under the program: said in the panel, as on the terminal.
TEST(RunRequests, ASaveThatCannotBeWrittenSaysWhy) {
  const WorkIn here;
  DrivenWorld w(TestWorld(kVga, 3, 20));
  ASSERT_EQ(rmdir(here.dir.c_str()), 0);
  FeedSaveWorld();
  w.Answer();
  EXPECT_TRUE(Feed().said.failed);
  EXPECT_EQ(std::string(Feed().said.text).rfind("not saved: vantrel-seed3-tick0.world: cannot create", 0), 0u)
      << Feed().said.text;
}

// Only the driver moves the world: asking queues, and the world stands where
// it was until the driver takes the queue between two ticks.
TEST(RunRequests, AskingMovesNothingUntilTheDriverCarriesItOut) {
  DrivenWorld w(TestWorld(kVga, 3, 20));
  w.Ticks(5000);
  FeedGoToTick(1000);
  FeedChangeReplenishment(50, 10, 40);
  EXPECT_EQ(w.run.tick, 5000u);
  EXPECT_EQ(WorldParametersInForce(w.run.initialBugs).rate, TestWorld(kVga, 3, 20).rate);
  w.Answer();
  // The change first, at tick 5000, then the jump back before it.
  EXPECT_EQ(w.run.tick, 1000u);
  EXPECT_EQ(Feed().timeline.changeCount, 1);
  EXPECT_EQ(Feed().timeline.changes[0].tick, 5000);
  EXPECT_FALSE(Feed().timeline.branched);
  const FeedRequests none = TakeFeedRequests();
  EXPECT_FALSE(none.goTo || none.change || none.save || none.exportCsv || none.newWorld);
}

// The world as its file holds it.
std::string FileOf(const SnapshotRun& run) {
  const std::uint8_t* bytes = nullptr;
  const std::size_t size = EncodeRunningWorld(run, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

// New world: the answers in force (a live change's too), from tick 0, on the
// same seed: the straight run of those answers.
TEST(RunRequests, NewWorldStartsTheAnswersInForceFromTickZero) {
  WorldParameters world = TestWorld(kVga, 3, 20);
  std::string renewed;
  {
    DrivenWorld w(world);
    w.Ticks(300);
    FeedChangeReplenishment(world.standard, world.multiplier, 40);
    w.Answer();
    w.Ticks(200);
    FeedNewWorld(true);
    w.Answer();
    EXPECT_EQ(w.run.tick, 0u);
    EXPECT_FALSE(w.run.origin.branched);
    EXPECT_EQ(Feed().timeline.changeCount, 0);
    EXPECT_EQ(Feed().timeline.firstTick, 0);
    w.Ticks(500);
    renewed = FileOf(w.run);
  }
  world.rate = 40;
  DrivenWorld straight(world);
  straight.Ticks(500);
  EXPECT_TRUE(FileOf(straight.run) == renewed);
}

}  // namespace
