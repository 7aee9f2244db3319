// The fuzz target's seed corpus, made at test time from world files the lab
// saved: each world as it is, and near misses of every check of the reader,
// one field each just inside or just outside what the reader accepts there,
// sealed again; then the frame's own near misses (cut, damaged, empty).
// Usage: make_fuzz_seeds OUT_DIR WORLD...; the first world's bugs and pixels
// are varied too.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/world_fields.h"
#include "snapshot/snapshot_format.h"

namespace {

using world_fields::Bytes;
using world_fields::Field;

// Fills a directory with seed files derived from the world files on the command line. For each
// world, main calls WriteSeeds, which copies it whole and then hands its fields one by one to
// WriteNearMisses for a file per value. The first world also gets bug, pixel and frame variants.
// Each file goes through Write, and the first one that fails ends the program with status 1.
int written = 0;

bool Write(const std::string& path, const Bytes& file) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  ++written;
  // Flushing before the test brings out errors still held in the buffer; a file that did not open
  // fails here too.
  return static_cast<bool>(out.flush());
}

bool WriteNearMisses(const std::string& dir, const std::string& name, const Bytes& world, const Field& field) {
  for (const std::uint64_t value : world_fields::NearMisses(world, field)) {
    // A fresh copy for each value, so that a seed differs from the world in one field and its seal
    // only.
    Bytes file = world;
    world_fields::SetField(file, field, value);
    // The flag keeps a length that was set on purpose; otherwise sealing would put the right one
    // back.
    world_fields::Seal(file, std::string(field.name) == "length");
    if (!Write(dir + "/" + name + "-" + field.name + "-" + std::to_string(field.offset) + "-" + std::to_string(value),
               file))
      return false;
  }
  return true;
}

bool WriteFrameMisses(const std::string& dir, const Bytes& world) {
  Bytes damaged = world;
  // One flipped bit in the middle, deliberately not sealed again, so the checksum no longer fits
  // the content.
  damaged[damaged.size() / 2] ^= 1;
  // One byte less than a header and a checksum need, but sealed, unlike the plain cuts below.
  Bytes shortLength(world.begin(), world.begin() + kSnapshotHeaderBytes + kSnapshotCrcBytes - 1);
  world_fields::Seal(shortLength);
  return Write(dir + "/empty", {}) && Write(dir + "/cut-in-magic", Bytes(world.begin(), world.begin() + 5)) &&
         Write(dir + "/cut-in-length", Bytes(world.begin(), world.begin() + 14)) &&
         Write(dir + "/cut-by-one", Bytes(world.begin(), world.end() - 1)) && Write(dir + "/damaged", damaged) &&
         Write(dir + "/length-below-a-header", shortLength);
}

// Generators no world holds, and one it holds only before its first draw:
// nothing but 0; the block its seed makes, at its start and after a draw;
// the world's own block, its word 0 changed, with a whole block to draw.
bool WriteGeneratorMisses(const std::string& dir, const Bytes& world) {
  constexpr std::size_t kWordsAt = 82, kPositionAt = kWordsAt + 624 * 4;
  Bytes zero = world, seeded = world, changed = world;
  std::fill(zero.begin() + kWordsAt, zero.begin() + kPositionAt, 0);
  world_fields::PutSeededBlock(seeded, static_cast<std::uint32_t>(world_fields::Get(world, 24, 4)));
  Bytes seededDrawn = seeded;
  world_fields::Put(seeded, kPositionAt, 4, 624);
  world_fields::Put(seededDrawn, kPositionAt, 4, 1);
  changed[kWordsAt] ^= 1;
  world_fields::Put(changed, kPositionAt, 4, 624);
  for (Bytes* file : {&zero, &seeded, &seededDrawn, &changed}) world_fields::Seal(*file);
  return Write(dir + "/generator-zero", zero) && Write(dir + "/generator-seeded", seeded) &&
         Write(dir + "/generator-seeded-drawn", seededDrawn) && Write(dir + "/generator-changed", changed);
}

// A branched world's file whose origin is its own tick and settings: the
// straight run, which only version 1 may hold.
bool WriteStraightAsBranched(const std::string& dir, const std::string& name, const Bytes& world) {
  Bytes file = world;
  const std::size_t at = file.size() - kSnapshotOriginBytes - kSnapshotCrcBytes;
  world_fields::Put(file, at, 8, world_fields::Get(world, 39, 8));
  for (std::size_t k = 0; k < 3; ++k) world_fields::Put(file, at + 8 + 2 * k, 2, world_fields::Get(world, 30 + 2 * k, 2));
  file[at + 14] = world[36];
  world_fields::Put(file, at + 15, 2, world_fields::Get(world, 37, 2));
  world_fields::Seal(file);
  return Write(dir + "/" + name + "-straight-as-branched", file);
}

bool WriteSeeds(const std::string& dir, const std::string& name, const Bytes& world, bool everyPart) {
  if (!Write(dir + "/" + name, world)) return false;
  std::vector<Field> fields = world_fields::FrameFields(world);
  const std::vector<Field> header = world_fields::HeaderFields(world), origin = world_fields::OriginFields(world);
  fields.insert(fields.end(), header.begin(), header.end());
  fields.insert(fields.end(), origin.begin(), origin.end());
  if (!origin.empty() && !WriteStraightAsBranched(dir, name, world)) return false;
  if (everyPart) {
    const int population = world_fields::Population(world);
    for (const int slot : {1, population}) {
      const std::vector<Field> bug = world_fields::BugFields(world, slot);
      fields.insert(fields.end(), bug.begin(), bug.end());
    }
    Field pixel;
    if (world_fields::PixelField(world, 0, 0, pixel)) fields.push_back(pixel);
    const std::size_t pixels = world_fields::Get(world, 20, 2) * world_fields::Get(world, 22, 2);
    if (world_fields::PixelField(world, 1, pixels - 1, pixel)) fields.push_back(pixel);
  }
  for (const Field& field : fields)
    if (!WriteNearMisses(dir, name, world, field)) return false;
  return !everyPart || (WriteFrameMisses(dir, world) && WriteGeneratorMisses(dir, world));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUT_DIR WORLD...\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const Bytes world{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // WriteFrameMisses cuts at fixed places without checking the size, so shorter files must stop
    // here.
    if (world.size() < kSnapshotHeaderBytes + kSnapshotCrcBytes) {
      std::fprintf(stderr, "make_fuzz_seeds: %s: not a world file\n", argv[i]);
      return 1;
    }
    std::string name = argv[i];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name; "runs/a" becomes "a".
    name = name.substr(name.find_last_of('/') + 1);
    if (!WriteSeeds(dir, name, world, i == 2)) {
      std::fprintf(stderr, "make_fuzz_seeds: %s: cannot write the seeds\n", dir.c_str());
      return 1;
    }
  }
  std::printf("make_fuzz_seeds: %d seeds in %s\n", written, dir.c_str());
  return 0;
}
