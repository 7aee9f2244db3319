// Saving and loading in one process, as the program does: a world loaded over
// another world goes on as the saved one would have, whatever the other left
// behind in the kept state beside the table and the pages.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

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
#include "tests/support/kernel_levels.h"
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
  for (int t = 0; t < ticks; ++t) SimulationTick(bugs, population, maxX, maxY);
}

// A CGA world of ten bugs run for 50 ticks and saved at path.
[[nodiscard]] ::testing::AssertionResult SaveSmallCgaWorld(const std::string& path) {
  if (!StartWorld(TestWorld(kCga, 5, 10))) return ::testing::AssertionFailure() << GraphErrorText();
  RunTicks(50);
  std::string message;
  if (!SaveSnapshot(path, SnapshotRun{10, 50, 0}, message)) return ::testing::AssertionFailure() << message;
  return ::testing::AssertionSuccess();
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
  ASSERT_TRUE(LoadWorld(path, SnapshotBranch{}, run, message)) << message;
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
  ASSERT_TRUE(SaveSmallCgaWorld(path));
  std::string message;
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  std::fseek(f, 3000, SEEK_SET);
  std::fputc(0x55, f);
  std::fclose(f);
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 6, 20)));
  RunTicks(10);
  const WorldState before = Capture();
  SnapshotRun run;
  EXPECT_FALSE(LoadWorld(path, SnapshotBranch{}, run, message));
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
  EXPECT_FALSE(LoadWorld(path, SnapshotBranch{}, run, message));
  EXPECT_EQ(message, path + ": is larger than any world file");
  std::remove(path.c_str());
  rmdir(dir);
}

// The pages are copied at the size of the mode in force: a world is installed
// only over the saved adapter's mode, which LoadWorld enters first.
TEST(SnapshotWorld, InstallsOnlyOverTheSavedAdaptersMode) {
  char dir[] = "/tmp/snapshot-world-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/w.world";
  ASSERT_TRUE(SaveSmallCgaWorld(path));
  std::string message;
  ASSERT_TRUE(StartWorld(TestWorld(kVga, 6, 20)));
  const WorldState before = Capture();
  WorldParameters saved{};
  ASSERT_TRUE(ReadSnapshot(path, saved, message)) << message;
  EXPECT_EQ(saved.adapter, kCga);
  SnapshotRun run;
  EXPECT_FALSE(InstallSnapshot(SnapshotBranch{}, run, message));
  EXPECT_EQ(message, path + ": the saved adapter's graphics mode is not the one entered");
  EXPECT_TRUE(Capture() == before);
  ASSERT_TRUE(InstallWorld(path, saved, SnapshotBranch{}, run, message)) << message;
  EXPECT_EQ(graphDriver, kCga);
  EXPECT_EQ(run.tick, 50u);
  std::remove(path.c_str());
  rmdir(dir);
}

namespace {

// The running world's file with its generator set to `words` at position 0, sealed again.
std::vector<std::uint8_t> FileWithGenerator(const SnapshotRun& run, const std::uint32_t (&words)[624]) {
  const std::uint8_t* bytes = nullptr;
  const std::size_t size = EncodeRunningWorld(run, bytes);
  std::vector<std::uint8_t> file(bytes, bytes + size);
  const auto put = [&file](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  constexpr std::size_t kWordsAt = 82, kPositionAt = kWordsAt + 624 * 4;
  for (std::size_t i = 0; i < 624; ++i) put(kWordsAt + 4 * i, words[i]);
  put(kPositionAt, 0);
  put(size - 4, static_cast<std::uint32_t>(crc32(0, file.data(), static_cast<uInt>(size - 4))));
  return file;
}

WorldState TicksOfTheSparseWorld(const std::vector<std::uint8_t>& file, int ticks) {
  WorldParameters saved{};
  SnapshotRun run;
  std::string message;
  EXPECT_TRUE(ReadSnapshotBytes(file.data(), file.size(), "sparse", saved, message)) << message;
  EXPECT_TRUE(InstallSnapshot(SnapshotBranch{}, run, message)) << message;
  RunTicks(ticks);
  return Capture();
}

}  // namespace

// The sparsest generator a file may hold, a single 1 in its block, draws
// little but 0 for several blocks; on a screen kept full by a flood of
// bacteria, where each of them must find one of the few pixels a bug leaves
// empty, every tick still ends, and at every level with the same world.
TEST(SnapshotWorld, ASparseGeneratorStillEndsEveryTickOfAFullScreen) {
  WorldParameters world = TestWorld(kCga, 5, 1);
  world.standard = 100;
  world.multiplier = 49;
  world.rate = 100;
  ASSERT_TRUE(StartWorld(world));
  RunTicks(30);
  std::uint32_t sparse[624] = {};
  sparse[1] = 1;
  const std::vector<std::uint8_t> file = FileWithGenerator(SnapshotRun{1, 30, 0}, sparse);
  ASSERT_EQ(UseKernelLevel(KernelLevel::kReference), KernelLevel::kReference);
  const WorldState asRead = TicksOfTheSparseWorld(file, 40);
  for (const KernelLevel level : kEveryKernelLevel) {
    if (!CpuHasKernelLevel(level)) continue;
    UseKernelLevel(level);
    EXPECT_TRUE(TicksOfTheSparseWorld(file, 40) == asRead) << KernelLevelName(level);
  }
  UseKernelLevel(ChosenKernelLevel());
}
