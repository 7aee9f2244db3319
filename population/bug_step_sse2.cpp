// The bug step kernel at the sse2 level: both of a bug's squares read before
// the erase writes, each into one vector, and counted there.
#include "core/kernels.h"
#include "population/bug_step.h"
#include "population/square_cells_sse2.h"

namespace {

struct Sse2Step {
  const drawing::SquareScreen& screen;
  explicit Sse2Step(const drawing::SquareScreen& s) : screen(s) {}

  SteppedBug Of(Bug& bug, TurnLimits& limits, DrawCursor& draws, const PageSteps& steps, std::int16_t lastColumn,
                std::int16_t lastRow) const {
    // The age is taken before the bug moves (nothing below reads or changes it).
    const auto age = static_cast<std::int16_t>(bug.age + kAgeing);
    surface::Pixel* const body = drawing::SquareOf(screen, bug);
    const std::ptrdiff_t stride = screen.page.stride;
    // Both squares are read before the erase writes, so that no read waits for
    // a store narrower than itself; the erase leaves 0 where they overlap.
    const std::int16_t x = bug.x, y = bug.y;
    const __m128i was = square_cells::Read(body, stride);
    surface::Pixel* next;
    __m128i under;
    if (MoveSlotBug(bug, limits, draws, lastColumn, lastRow)) [[likely]] {
      next = body + steps.offset[bug.direction];
      under = _mm_and_si128(square_cells::Read(next, stride),
                            square_cells::LoadLanes(square_cells::kOutsideLeftByHeading[static_cast<std::size_t>(bug.direction)]));
    } else {
      next = drawing::SquareOf(screen, bug);
      under = square_cells::AfterErase(square_cells::Read(next, stride), bug.x - x, bug.y - y);
    }
    if (drawing::FeedsPixelByPixel(bug.energy)) [[unlikely]] {
      const std::int32_t erased = 9 - square_cells::EmptyCells(was);
      drawing::PaintSquare(screen, body, 0);
      const std::int32_t fed = drawing::FeedPixelByPixelAt(bug, screen, next);
      const auto energy = static_cast<std::int16_t>(bug.energy - kMetabolism);
      bug.energy = energy;
      bug.age = age;
      return {erased + fed, energy, age};
    }
    // The record is written before the pixels: a pixel's store may alias any
    // field, and the fields would be read again after it.
    const int counted = square_cells::EmptyAndFood(was, under, screen.food);
    const auto energy = static_cast<std::int16_t>(drawing::FedEnergy(bug.energy, counted >> 5) - kMetabolism);
    bug.energy = energy;
    bug.age = age;
    drawing::PaintSquare(screen, body, 0);
    // The erase gains the old square's nine less its empty pixels, the feeding
    // loses the new one's: both counted as one.
    return {9 + drawing::DrawFedBug(screen, next, counted & 31), energy, age};
  }
};

}  // namespace

void kernel::StepBugsSse2(BugTable& table, int toProcess, std::uint8_t& newCount, std::int16_t lastColumn,
                          std::int16_t lastRow) {
  StepBugsBy<Sse2Step>(table, toProcess, newCount, lastColumn, lastRow);
}
