// Small world images and their files for the reader's tests, with the helpers
// that change a file's bytes in place and seal it again.
#pragma once

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"
#include "snapshot/snapshot_format.h"

using FileBytes = std::vector<std::uint8_t>;

// The generator's block as `seed` makes it, and after one twist, made word by
// word as the language standard defines its 32-bit Mersenne Twister: states
// the reader must take, made apart from the generator it checks.
inline void SeededBlock(std::uint32_t seed, std::uint32_t (&words)[624]) {
  words[0] = seed;
  for (std::uint32_t i = 1; i < 624; ++i) words[i] = 1812433253u * (words[i - 1] ^ (words[i - 1] >> 30)) + i;
}
inline void TwistedBlock(std::uint32_t seed, std::uint32_t (&words)[624]) {
  SeededBlock(seed, words);
  for (int i = 0; i < 624; ++i) {
    const std::uint32_t y = (words[i] & 0x80000000u) | (words[(i + 1) % 624] & 0x7fffffffu);
    words[i] = words[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1) != 0 ? 0x9908b0dfu : 0u);
  }
}

// A small CGA world with two bugs, food and a starving bug's pixel on page 0
// and a line of text on page 1. Its pages follow the screen's size, so that a
// test may change the size and still get a file of the length it claims.
struct SmallWorld {
  std::vector<std::uint8_t> page0, page1;
  WorldImage image;
  SmallWorld() {
    image.world = {2, 50, 10, 100, false, 20, kCga, 77};
    image.graphMode = 3;
    image.width = 320;
    image.height = 200;
    image.tick = 1234;
    image.totalFissions = 70000;
    image.totalDied = 3;
    image.extinctions = 1;
    image.firstExtinctionTick = 900;
    image.currentGeneration = 4;
    image.population = 2;
    image.table[1] = Bug{1, 1, 0, {-2, -1, 0, 1, 2, 127}, 5, 1500, 3};
    image.table[2] = Bug{318, 198, 5, {-128, 0, 0, 0, 0, 0}, 32000, -1, 1};
    TwistedBlock(77, image.random.words);
    image.random.position = 624;
  }
  // A full table: the two bugs above, then copies of bug 1 spread over the screen.
  void FillTable() {
    for (int i = 3; i <= kMaxBugs; ++i) {
      image.table[i] = image.table[1];
      image.table[i].x = static_cast<std::int16_t>(3 * i);
    }
    image.population = kMaxBugs;
  }
  // Branched at tick 1000 from answers of another standard and restart.
  void Branch() { image.origin = {true, 1000, 40, 10, 100, true, 0}; }
  FileBytes Bytes() {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    page0.assign(pixels, 0);
    page1.assign(pixels, 0);
    page0[5] = 2;
    page0[6] = 3;
    page0[7] = 4;
    page1[320 * 10 + 10] = 3;
    image.pages[0] = page0.data();
    image.pages[1] = page1.data();
    FileBytes out(SnapshotBytes(image));
    EXPECT_EQ(EncodeSnapshot(image, out.data()), out.size());
    return out;
  }
};

// Offsets in a file, from the format's manual page.
constexpr std::size_t kLengthAt = 12;
constexpr std::size_t kParameters = 16;  // first field after magic, version, length
constexpr std::size_t kPopulationAt = 81;
constexpr std::size_t kPositionAt = 2578;
constexpr std::size_t kFirstBug = kSnapshotHeaderBytes;

inline void PutLittleEndian(FileBytes& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void Put16(FileBytes& bytes, std::size_t at, int value) {
  PutLittleEndian(bytes, at, static_cast<std::uint64_t>(value), 2);
}

// The checksum made right again, so that the damage itself is what the reader finds.
inline void Reseal(FileBytes& bytes) {
  const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4)));
  PutLittleEndian(bytes, bytes.size() - 4, crc, 4);
}
// The length field made the file's length too, then the checksum.
inline void ResealWithLength(FileBytes& bytes) {
  PutLittleEndian(bytes, kLengthAt, bytes.size(), 4);
  Reseal(bytes);
}

// The population field set to `count`, with as many bug records (copies of the
// first) as it claims, so that the file's length fits it.
inline void ClaimBugs(FileBytes& bytes, int count) {
  const int had = bytes[kPopulationAt];
  bytes[kPopulationAt] = static_cast<std::uint8_t>(count);
  const std::size_t end = kFirstBug + had * kSnapshotBugBytes;
  if (count < had) {
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(kFirstBug + count * kSnapshotBugBytes),
                bytes.begin() + static_cast<std::ptrdiff_t>(end));
    return;
  }
  const FileBytes record(bytes.begin() + kFirstBug, bytes.begin() + kFirstBug + kSnapshotBugBytes);
  for (int i = had; i < count; ++i)
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(end), record.begin(), record.end());
}

inline std::string Decode(const FileBytes& bytes) {
  WorldImage image;
  std::string message;
  if (DecodeSnapshot(bytes.data(), bytes.size(), image, message)) return "ok";
  return message;
}
