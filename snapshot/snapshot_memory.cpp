// Images of the running world in a caller's memory: the world image's fields
// as they lie in memory, then both pages, no encoding and no checksum, since
// they never leave this run.
#include "snapshot/snapshot_memory.h"

#include <cstring>

#include "core/globals.h"
#include "snapshot/snapshot_local.h"

namespace {

std::size_t PageBytes() { return static_cast<std::size_t>(maxX + 1) * static_cast<std::size_t>(maxY + 1); }

}  // namespace

std::size_t WorldImageBytes() { return sizeof(WorldImage) + 2 * PageBytes(); }

std::size_t KeepWorldImage(const SnapshotRun& run, std::uint8_t* buffer) {
  WorldImage image;
  ImageOfWorld(run, image);
  const std::size_t page = PageBytes();
  std::memcpy(buffer + sizeof image, image.pages[0], page);
  std::memcpy(buffer + sizeof image + page, image.pages[1], page);
  image.pages[0] = image.pages[1] = nullptr;
  std::memcpy(buffer, &image, sizeof image);
  return sizeof image + 2 * page;
}

std::uint64_t KeptImageTick(const std::uint8_t* buffer) {
  WorldImage image;
  std::memcpy(&image, buffer, sizeof image);
  return image.tick;
}

void InstallKeptImage(const std::uint8_t* buffer, SnapshotRun& run) {
  WorldImage image;
  std::memcpy(&image, buffer, sizeof image);
  image.pages[0] = buffer + sizeof image;
  image.pages[1] = buffer + sizeof image + PageBytes();
  InstallImage(image, run);
}
