// Saving and loading in one process, as the program does: a world loaded over
// another world goes on as the saved one would have, whatever the other left
// behind in the kept state beside the table and the pages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "control/world.h"
#include "platform/video.h"
#include "population/tick.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_format.h"
#include "tests/support/world.h"

namespace {

// Everything that makes the world, for comparing two of them.
struct WorldState {
  std::vector<std::uint8_t> page0, page1, table;
  std::vector<std::uint32_t> random;
  long long counters[5];
  bool operator==(const WorldState&) const = default;
};

WorldState Capture() {
  WorldState s;
  const std::size_t pixels = static_cast<std::size_t>(maxX + 1) * static_cast<std::size_t>(maxY + 1);
  s.page0.assign(PagePixels(0), PagePixels(0) + pixels);
  s.page1.assign(PagePixels(1), PagePixels(1) + pixels);
  const auto* first = reinterpret_cast<const std::uint8_t*>(&bugs[1]);
  s.table.assign(first, first + population * sizeof(Bug));
  const RandomState r = SaveRandomState();
  s.random.assign(r.words, r.words + 624);
  s.random.push_back(r.position);
  const long long counters[5] = {population, totalFissions, totalDied, currentGeneration, extinctions};
  std::memcpy(s.counters, counters, sizeof counters);
  return s;
}

void RunTicks(int ticks) {
  for (int t = 0; t < ticks; ++t) SimulationTick(bugs, population);
}

}  // namespace

TEST(SnapshotWorld, LoadedOverAnotherWorldGoesOnAsTheSavedOne) {
  char dir[] = "/tmp/snapshot-world-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/w.world";
  WorldParameters saved = TestWorld(kVga, 21, 30);
  saved.rate = 100;
  ASSERT_TRUE(StartWorld(saved));
  RunTicks(700);
  std::string message;
  ASSERT_TRUE(SaveSnapshot(path, SnapshotRun{30, 700, 0}, message)) << message;
  RunTicks(800);
  const WorldState straight = Capture();

  // Another world on the same screen, with other genes in the same slots.
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 99, 60)));
  RunTicks(500);
  SnapshotRun run;
  ASSERT_TRUE(LoadSnapshot(path, SnapshotBranch{}, run, message)) << message;
  EXPECT_EQ(run.tick, 700u);
  EXPECT_EQ(run.initialBugs, 30);
  EXPECT_EQ(replenishRate, 100);
  EXPECT_EQ(worldSeed, 21u);
  RunTicks(800);
  EXPECT_TRUE(Capture() == straight);
  std::remove(path.c_str());
  rmdir(dir);
}

// A bad file changes nothing of the world that runs.
TEST(SnapshotWorld, BadFileLeavesTheRunningWorldAlone) {
  char dir[] = "/tmp/snapshot-world-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/w.world";
  ASSERT_TRUE(StartWorld(TestWorld(kCga, 5, 10)));
  RunTicks(50);
  std::string message;
  ASSERT_TRUE(SaveSnapshot(path, SnapshotRun{10, 50, 0}, message)) << message;
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  std::fseek(f, 3000, SEEK_SET);
  std::fputc(0x55, f);
  std::fclose(f);
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 6, 20)));
  RunTicks(10);
  const WorldState before = Capture();
  SnapshotRun run;
  EXPECT_FALSE(LoadSnapshot(path, SnapshotBranch{}, run, message));
  EXPECT_EQ(message, path + ": fails its checksum: the file is damaged");
  EXPECT_TRUE(Capture() == before);
  EXPECT_EQ(maxX, 639);
  std::remove(path.c_str());
  rmdir(dir);
}

// A file longer than the largest world is not read past that room.
TEST(SnapshotWorld, FileLargerThanAnyWorldIsRefused) {
  char dir[] = "/tmp/snapshot-world-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/big.world";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::vector<std::uint8_t> bytes(kSnapshotMaxBytes + 1, 0);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  SnapshotRun run;
  std::string message;
  EXPECT_FALSE(LoadSnapshot(path, SnapshotBranch{}, run, message));
  EXPECT_EQ(message, path + ": is larger than any world file");
  std::remove(path.c_str());
  rmdir(dir);
}
