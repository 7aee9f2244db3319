// The roomy screen's placement kernel at the plain level: a spot's three rows
// compared with the food colour as words.
#include "bacteria/placement_rows.h"
#include "core/kernels.h"

namespace kernel {
namespace {

struct WordRows {
  std::uint32_t pattern;  // the food colour's byte in each byte
  explicit WordRows(std::uint8_t food) : pattern(0x01010101u * food) {}
  // Bit 7 of each byte that matches; exact as to whether any does, as no
  // borrow reaches a byte below the first that matches.
  std::uint32_t Matches(const std::uint8_t* at) const {
    const std::uint32_t t = (RowAt(at) ^ pattern) | 0xFF000000u;
    return (t - 0x01010101u) & ~t & 0x80808080u;
  }
  std::uint32_t Hold(const std::uint8_t* top, std::int32_t width) const {
    return Matches(top) | Matches(top + width) | Matches(top + 2 * width);
  }
};

}  // namespace
}  // namespace kernel

void kernel::PlaceOnRoomyScreenPlain(int n) { PlaceOnRoomyScreenBy<WordRows>(n); }
