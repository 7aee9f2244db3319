// The world file's checksum is zlib's CRC-32, byte for byte.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/crc32.h"

namespace {

// The reference the tests compare with. The starting value 0 is zlib's own, and an empty vector
// gives 0 even when its data() is null.
std::uint32_t Zlib(const std::vector<std::uint8_t>& bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Bytes from a fixed linear congruential sequence, the same on every run.
std::vector<std::uint8_t> Noise(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& b : bytes) {
    // Unsigned arithmetic wraps modulo 2^32. The top byte is kept because the low bits of such a
    // sequence repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

TEST(Crc32Test, GivesTheCheckValueOfTheStandardCrc) {
  const std::vector<std::uint8_t> digits = Text("123456789");
  EXPECT_EQ(Crc32(digits.data(), digits.size()), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(Crc32Test, EqualsZlibsOnEveryKindOfInput) {
  std::vector<std::uint8_t> everyByte(256);
  for (int i = 0; i < 256; ++i) everyByte[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  // Sizes run from no bytes to 1572877, and the odd lengths of the two noise inputs leave a tail
  // for code that takes several bytes at a time.
  const std::vector<std::vector<std::uint8_t>> cases = {
      {}, {0}, {0xFF}, Text("VANTREL"), everyByte, std::vector<std::uint8_t>(4096, 0),
      std::vector<std::uint8_t>(1000, 0xFF), Noise(7, 1), Noise(1024 * 768 * 2 + 13, 2)};
  for (const auto& bytes : cases) EXPECT_EQ(Crc32(bytes.data(), bytes.size()), Zlib(bytes)) << bytes.size() << " bytes";
}

}  // namespace
