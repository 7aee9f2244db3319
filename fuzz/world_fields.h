// The world file's fields as the fuzz target's mutator and its seed maker see
// them: each at its offset, with the values the reader accepts there given the
// rest of the file, so that a field can be set just inside or just outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace world_fields {

using Bytes = std::vector<std::uint8_t>;

struct Field {
  const char* name;
  std::size_t offset;
  int width;                  // bytes, little-endian
  std::int64_t lo = 0, hi = 0;  // the values the reader accepts here, given the rest of the file
  int page = -1;              // 0 or 1 for a pixel, whose values are the page's colours instead
};

std::uint64_t Get(const Bytes& file, std::size_t at, int width);
void Put(Bytes& file, std::size_t at, int width, std::uint64_t value);

// The length field made the file's length (unless keepLength), then the
// checksum made right: zlib's CRC-32, independent of the reader's own.
void Seal(Bytes& file, bool keepLength = false);

// The fields of magic, version and length, as far as the file holds them.
std::vector<Field> FrameFields(const Bytes& file);
// The parameters, counters and generator; empty when the file is shorter than a header.
std::vector<Field> HeaderFields(const Bytes& file);
// A branched world's origin (the tick it branched at and the answers it was
// started with), when the file is of version 2 and holds one.
std::vector<Field> OriginFields(const Bytes& file);
// The fields of the bug in `slot` (1..), when the file holds its record.
std::vector<Field> BugFields(const Bytes& file, int slot);
int Population(const Bytes& file);
// A pixel of a page, `index` counted from the page's first; false when the file has no such pixel.
bool PixelField(const Bytes& file, int page, std::size_t index, Field& field);

// The block a seed makes (not yet twisted), over the file's generator words.
void PutSeededBlock(Bytes& file, std::uint32_t seed);

// The values worth trying in a field: its ends and one past each, the ends
// of its width signed and unsigned, and 0; for a pixel, the colours the page
// may hold and some it may not.
std::vector<std::uint64_t> EdgeValues(const Field& field);
// The ends and one past each alone, those of them that differ from the value
// the field holds: the near misses of a check.
std::vector<std::uint64_t> NearMisses(const Bytes& file, const Field& field);

// Writes value into the field. The population field brings as many bug
// records as it claims (copies of the first), so the file's length fits it.
void SetField(Bytes& file, const Field& field, std::uint64_t value);

}  // namespace world_fields
