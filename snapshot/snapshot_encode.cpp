// Writing a world image as the bytes of a world file.
#include <cstring>

#include "snapshot/snapshot_format.h"

#include "snapshot/crc32.h"

namespace {

// Little-endian, whatever the machine, so a file moves between machines.
class Writer {
 public:
  explicit Writer(std::uint8_t* out) : at_(out) {}
  void Bytes(const void* data, std::size_t n) {
    std::memcpy(at_, data, n);
    at_ += n;
  }
  void U8(std::uint8_t v) { *at_++ = v; }
  void U16(std::uint16_t v) { U8(static_cast<std::uint8_t>(v)), U8(static_cast<std::uint8_t>(v >> 8)); }
  void U32(std::uint32_t v) { U16(static_cast<std::uint16_t>(v)), U16(static_cast<std::uint16_t>(v >> 16)); }
  void U64(std::uint64_t v) { U32(static_cast<std::uint32_t>(v)), U32(static_cast<std::uint32_t>(v >> 32)); }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  std::uint8_t* At() const { return at_; }

 private:
  std::uint8_t* at_;
};

void WriteParameters(Writer& w, const WorldImage& image) {
  const WorldParameters& p = image.world;
  w.I16(p.adapter);
  w.I16(image.graphMode);
  w.I16(image.width);
  w.I16(image.height);
  w.U32(p.seed);
  w.I16(p.bugs);
  w.I16(p.standard);
  w.I16(p.multiplier);
  w.I16(p.rate);
  w.U8(p.restart ? 1 : 0);
  w.I16(p.newCount);
}

void WriteCounters(Writer& w, const WorldImage& image) {
  w.U64(image.tick);
  w.I64(image.totalFissions);
  w.I64(image.totalDied);
  w.I64(image.extinctions);
  w.U64(image.firstExtinctionTick);
  w.I16(image.currentGeneration);
  w.U8(image.population);
}

void WriteBug(Writer& w, const Bug& bug) {
  w.I16(bug.x);
  w.I16(bug.y);
  w.I16(bug.direction);
  for (const std::int8_t gene : bug.genes) w.U8(static_cast<std::uint8_t>(gene));
  w.I16(bug.age);
  w.I16(bug.energy);
  w.I16(bug.generation);
}

void WriteOrigin(Writer& w, const SnapshotOrigin& origin) {
  w.U64(origin.tick);
  w.I16(origin.standard);
  w.I16(origin.multiplier);
  w.I16(origin.rate);
  w.U8(origin.restart ? 1 : 0);
  w.I16(origin.newCount);
}

}  // namespace

std::size_t SnapshotBytes(std::uint8_t population, std::int16_t width, std::int16_t height) {
  return kSnapshotHeaderBytes + population * kSnapshotBugBytes +
         2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + kSnapshotCrcBytes;
}

std::size_t SnapshotBytes(const WorldImage& image) {
  return SnapshotBytes(image.population, image.width, image.height) + (image.origin.branched ? kSnapshotOriginBytes : 0);
}

std::size_t EncodeSnapshot(const WorldImage& image, std::uint8_t* out) {
  const std::size_t length = SnapshotBytes(image);
  Writer w(out);
  w.Bytes(kSnapshotMagic, sizeof kSnapshotMagic);
  w.U32(image.origin.branched ? kSnapshotBranchedVersion : kSnapshotVersion);
  w.U32(static_cast<std::uint32_t>(length));
  WriteParameters(w, image);
  WriteCounters(w, image);
  for (const std::uint32_t word : image.random.words) w.U32(word);
  w.U32(image.random.position);
  for (int i = 1; i <= image.population; ++i) WriteBug(w, image.table[i]);
  const std::size_t pageBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  w.Bytes(image.pages[0], pageBytes);
  w.Bytes(image.pages[1], pageBytes);
  if (image.origin.branched) WriteOrigin(w, image.origin);
  w.U32(Crc32(out, length - kSnapshotCrcBytes));
  return static_cast<std::size_t>(w.At() - out);
}
