// Saving the running world into a world file and installing one read back.
#include "snapshot/snapshot.h"

#include "core/globals.h"
#include "core/random.h"
#include "platform/files.h"
#include "population/derived_state.h"
#include "population/lineage_record.h"
#include "platform/video.h"
#include "snapshot/snapshot_format.h"
#include "snapshot/snapshot_local.h"

namespace {

// Room for the largest world file and one byte more, so that a longer file is
// seen to be; static, so that saving in the middle of a run allocates nothing.
std::uint8_t fileBytes[kSnapshotMaxBytes + 1];
WorldImage image;
std::string readPath;  // the file the image was read from, for messages

}  // namespace

void ImageOfWorld(const SnapshotRun& run, WorldImage& out) {
  out.world = WorldParametersInForce(run.initialBugs);
  out.graphMode = graphMode;
  out.width = static_cast<std::int16_t>(maxX + 1);
  out.height = static_cast<std::int16_t>(maxY + 1);
  out.tick = run.tick;
  out.totalFissions = totalFissions;
  out.totalDied = totalDied;
  out.extinctions = extinctions;
  out.firstExtinctionTick = run.firstExtinctionTick;
  out.currentGeneration = currentGeneration;
  out.population = population;
  for (int i = 1; i <= population; ++i) out.table[i] = bugs[i];
  out.random = SaveRandomState();
  out.pages[0] = PagePixels(0);
  out.pages[1] = PagePixels(1);
  out.origin = run.origin;
}

namespace {

WorldParameters Branched(WorldParameters p, const SnapshotBranch& branch) {
  if (branch.standard) p.standard = *branch.standard;
  if (branch.multiplier) p.multiplier = *branch.multiplier;
  if (branch.rate) p.rate = *branch.rate;
  if (branch.restart) p.restart = *branch.restart;
  if (branch.newCount) {
    p.newCount = *branch.newCount;
    p.restart = false;
  }
  return p;
}

}  // namespace

// Everything the world is made of, now that graphics mode is on; slots above
// the population are cleared, as nothing of the saved run's leftovers is kept.
void InstallImage(const WorldImage& in, SnapshotRun& run) {
  RestorePages(in.pages[0], in.pages[1]);
  const WorldParameters& p = in.world;
  LoadRandomState(in.random);  // the reader has checked its position
  TakeWorldParameters(p);
  population = in.population;
  for (int i = 1; i <= kMaxBugs; ++i) bugs[i] = i <= population ? in.table[i] : Bug{};
  totalFissions = static_cast<decltype(totalFissions)>(in.totalFissions);
  totalDied = static_cast<decltype(totalDied)>(in.totalDied);
  extinctions = in.extinctions;
  currentGeneration = in.currentGeneration;
  run.initialBugs = p.bugs;
  run.tick = in.tick;
  run.firstExtinctionTick = in.firstExtinctionTick;
  run.origin = in.origin;
  // What the world keeps beside its table and pages for speed is made anew,
  // and an observed lineage starts afresh from the bugs it holds.
  RebuildDerivedState();
  StartLineageRecord(static_cast<std::int64_t>(run.tick));
}

std::size_t EncodeRunningWorld(const SnapshotRun& run, const std::uint8_t*& bytes) {
  ImageOfWorld(run, image);
  bytes = fileBytes;
  return EncodeSnapshot(image, fileBytes);
}

bool SaveSnapshot(const std::string& path, const SnapshotRun& run, std::string& message) {
  const std::uint8_t* bytes = nullptr;
  const std::size_t size = EncodeRunningWorld(run, bytes);
  return WriteFileAtomically(path, bytes, size, message);
}

bool SaveNewSnapshot(const std::string& path, const SnapshotRun& run, std::string& message) {
  const std::uint8_t* bytes = nullptr;
  const std::size_t size = EncodeRunningWorld(run, bytes);
  return WriteNewFile(path, bytes, size, message);
}

bool ReadSnapshotBytes(const std::uint8_t* data, std::size_t size, const std::string& name, WorldParameters& saved,
                       std::string& message) {
  if (!DecodeSnapshot(data, size, image, message)) {
    message = name + ": " + message;
    return false;
  }
  readPath = name;
  saved = image.world;
  return true;
}

bool ReadSnapshot(const std::string& path, WorldParameters& saved, std::string& message) {
  std::size_t size = 0;
  if (!ReadWholeFile(path, fileBytes, kSnapshotMaxBytes, size, message)) return false;
  if (size > kSnapshotMaxBytes) {
    message = path + ": is larger than any world file";
    return false;
  }
  return ReadSnapshotBytes(fileBytes, size, path, saved, message);
}

// The pages are copied at the size of the mode in force: it must be the
// saved one, which the reader has checked against the adapter's.
bool InstallSnapshot(const SnapshotBranch& branch, SnapshotRun& run, std::string& message) {
  if (graphDriver != image.world.adapter || graphMode != image.graphMode || GetMaxX() + 1 != image.width ||
      GetMaxY() + 1 != image.height) {
    message = readPath + ": the saved adapter's graphics mode is not the one entered";
    return false;
  }
  InstallImage(image, run);
  ChangeSettingsInForce(run, Branched(image.world, branch));
  return true;
}
