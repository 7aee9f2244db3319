// One bug's part of the tick, inline for the tick and its benchmark: the plain
// form, and the vector form that reads both of its squares at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "population/drawing.h"
#include "population/movement.h"
#include "population/square_cells.h"

constexpr std::int16_t kMetabolism = 1, kAgeing = 1;

// What the step leaves for the tick's fission test, and its change to the count of empty pixels.
struct SteppedBug {
  std::int32_t emptyChange;
  std::int16_t energy, age;
};

// How far a step along each heading (movement::kSteps) takes a square on the page.
struct PageSteps {
  std::ptrdiff_t offset[6];
};
inline PageSteps PageStepsOf(const drawing::SquareScreen& screen) {
  PageSteps steps{};
  for (int h = 0; h < 6; ++h) steps.offset[h] = movement::kSteps[h].dy * screen.width + movement::kSteps[h].dx;
  return steps;
}

// The bug of a slot moves (by the limits kept for the slot, drawing at the
// generator's position as the caller keeps it), its old square is erased, it
// eats and is drawn in the new one, then it burns and ages.
template <bool kVector>
inline SteppedBug StepBug(Bug& bug, TurnLimits& limits, std::uint32_t& position, const drawing::SquareScreen& screen,
                          [[maybe_unused]] const PageSteps& steps, std::int16_t lastColumn, std::int16_t lastRow) {
  // The age is taken before the bug moves (nothing below reads or changes it).
  const auto age = static_cast<std::int16_t>(bug.age + kAgeing);
  surface::Pixel* const body = drawing::SquareOf(screen, bug);
#if VANTREL_SQUARE_CELLS
  if constexpr (kVector) {
    // Both squares are read before the erase writes, so that no read waits for
    // a store narrower than itself; the erase leaves 0 where they overlap.
    const std::int16_t x = bug.x, y = bug.y;
    const __m128i was = square_cells::Read(body, screen.width);
    surface::Pixel* next;
    __m128i under;
    if (MoveSlotBug(bug, limits, position, lastColumn, lastRow)) [[likely]] {
      next = body + steps.offset[bug.direction];
      under = _mm_and_si128(square_cells::Read(next, screen.width),
                            square_cells::LoadLanes(square_cells::kOutsideLeftByHeading[static_cast<std::size_t>(bug.direction)]));
    } else {
      next = drawing::SquareOf(screen, bug);
      under = square_cells::AfterErase(square_cells::Read(next, screen.width), bug.x - x, bug.y - y);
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
#endif
  // The move touches no pixel and the erase draws nothing, so the draw is
  // taken first and its chain of work overlaps the erase.
  MoveSlotBug(bug, limits, position, lastColumn, lastRow);
  std::int32_t change = drawing::EraseBugAt(screen, body);
  change += drawing::FeedAndDrawBugAt(bug, screen, drawing::SquareOf(screen, bug));
  const auto energy = static_cast<std::int16_t>(bug.energy - kMetabolism);
  bug.energy = energy;
  bug.age = age;
  return {change, energy, age};
}
