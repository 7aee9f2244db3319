// libFuzzer target for the world file's reader: any bytes at all must be
// either refused with one line or accepted as a world that encodes back to
// exactly those bytes. Each input is also read once with its checksum made
// right, since nearly every mutation would otherwise stop at the checksum.
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "snapshot/snapshot_format.h"

namespace {

void ReadOrRefuse(const std::uint8_t* data, std::size_t size) {
  static WorldImage image;
  std::string message;
  if (!DecodeSnapshot(data, size, image, message)) {
    if (message.empty() || message.find('\n') != std::string::npos) std::abort();
    return;
  }
  std::vector<std::uint8_t> again(SnapshotBytes(image.population, image.width, image.height));
  if (EncodeSnapshot(image, again.data()) != size || std::memcmp(again.data(), data, size) != 0) std::abort();
}

// The input with a correct CRC-32 at the end, when it is long enough to have one.
bool Resealed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  if (size < kSnapshotCrcBytes + 16) return false;
  out.assign(data, data + size);
  const auto crc = static_cast<std::uint32_t>(crc32(0, out.data(), static_cast<uInt>(size - kSnapshotCrcBytes)));
  for (std::size_t i = 0; i < 4; ++i) out[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadOrRefuse(data, size);
  std::vector<std::uint8_t> resealed;
  if (Resealed(data, size, resealed)) ReadOrRefuse(resealed.data(), resealed.size());
  return 0;
}
