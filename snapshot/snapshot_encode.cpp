// Writing a world image as the bytes of a world file.
#include <cstring>

#include "snapshot/snapshot_format.h"

#include "snapshot/crc32.h"
#include "snapshot/snapshot_fields.h"

namespace {

// Little-endian, whatever the machine, so a file moves between machines; each
// field at the width its type gives it (snapshot_fields.h).
class Writer {
 public:
  explicit Writer(std::uint8_t* out) : at_(out) {}
  void Bytes(const void* data, std::size_t n) {
    std::memcpy(at_, data, n);
    at_ += n;
  }
  void operator()(std::uint8_t v) { *at_++ = v; }
  // The comma runs the left call first, so the low byte lands first: 0x1234 is written as 34 12.
  // The wider overloads split the same way down to this one.
  void operator()(std::uint16_t v) { (*this)(static_cast<std::uint8_t>(v)), (*this)(static_cast<std::uint8_t>(v >> 8)); }
  void operator()(std::uint32_t v) {
    (*this)(static_cast<std::uint16_t>(v)), (*this)(static_cast<std::uint16_t>(v >> 16));
  }
  void operator()(std::uint64_t v) {
    (*this)(static_cast<std::uint32_t>(v)), (*this)(static_cast<std::uint32_t>(v >> 32));
  }
  void operator()(std::int8_t v) { (*this)(static_cast<std::uint8_t>(v)); }
  // The cast wraps modulo 2^16, so -1 goes out as FF FF and the reader's cast back to signed
  // restores it.
  void operator()(std::int16_t v) { (*this)(static_cast<std::uint16_t>(v)); }
  void operator()(std::int64_t v) { (*this)(static_cast<std::uint64_t>(v)); }
  void operator()(bool v) { (*this)(static_cast<std::uint8_t>(v ? 1 : 0)); }
  std::uint8_t* At() const { return at_; }

 private:
  std::uint8_t* at_;
};

}  // namespace

// A full 1024x768 world of 100 bugs takes 2582 + 1800 + 1572864 + 4 = 1577250 bytes.
std::size_t SnapshotBytes(std::uint8_t population, std::int16_t width, std::int16_t height) {
  return kSnapshotHeaderBytes + population * kSnapshotBugBytes +
         2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + kSnapshotCrcBytes;
}

// The decoder compares this with the file's length field, so it must set origin.branched from the
// version before it asks.
std::size_t SnapshotBytes(const WorldImage& image) {
  return SnapshotBytes(image.population, image.width, image.height) + (image.origin.branched ? kSnapshotOriginBytes : 0);
}

// Both pages must point at width * height bytes. The length is worked out first because it goes in
// ahead of the fields it counts.
std::size_t EncodeSnapshot(const WorldImage& image, std::uint8_t* out) {
  const std::size_t length = SnapshotBytes(image);
  Writer w(out);
  w.Bytes(kSnapshotMagic, sizeof kSnapshotMagic);
  w(image.origin.branched ? kSnapshotBranchedVersion : kSnapshotVersion);
  w(static_cast<std::uint32_t>(length));
  snapshot_fields::Header(w, image);
  for (int i = 1; i <= image.population; ++i) snapshot_fields::BugRecord(w, image.table[i]);
  const std::size_t pageBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  w.Bytes(image.pages[0], pageBytes);
  w.Bytes(image.pages[1], pageBytes);
  if (image.origin.branched) snapshot_fields::Origin(w, image.origin);
  // Must come last: the sum covers all bytes before it, magic and length included.
  w(Crc32(out, length - kSnapshotCrcBytes));
  return static_cast<std::size_t>(w.At() - out);
}
