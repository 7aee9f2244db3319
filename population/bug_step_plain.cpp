// The bug step kernel at the plain level: one bug's move, erase, feeding and
// drawing in portable scalar code.
#include <array>

#include "core/kernels.h"
#include "population/bug_step.h"

namespace kernel {
namespace {

// Each colour's class for the count of a square, made for one food colour: 1
// when it is the food colour, 16 when it is 0; remade when another is counted.
constinit std::array<std::uint8_t, 256> classOf{};
constinit int classesMadeFor = -1;

const std::uint8_t* SquareClassesFor(std::uint8_t food) {
  if (food != classesMadeFor) [[unlikely]] {
    for (int c = 0; c < 256; ++c) classOf[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((c == food) + 16 * (c == 0));
    classesMadeFor = food;
  }
  return classOf.data();
}

// The square's pixels of the food colour (low four bits) and of colour 0 (times 16).
// A pixel at a time: the square was often just painted by stores narrower
// than a row, and a wider read would wait for them to land.
int ClassesOfSquare(const std::uint8_t* c, std::ptrdiff_t w, const surface::Pixel* square) {
  const auto* at = reinterpret_cast<const std::uint8_t*>(square);
  return c[at[0]] + c[at[1]] + c[at[2]] + c[at[w]] + c[at[w + 1]] + c[at[w + 2]] + c[at[2 * w]] +
         c[at[2 * w + 1]] + c[at[2 * w + 2]];
}

// EraseBug over the square; the change to the empty count.
std::int32_t EraseBugAt(const drawing::SquareScreen& screen, surface::Pixel* square) {
  // Only the empty pixels matter here: compared directly, with no table behind each read.
  int emptyBefore = 0;
  const surface::Pixel* row = square;
  for (int r = 0; r < 3; ++r, row += screen.page.stride)
    for (int col = 0; col < 3; ++col) emptyBefore += row[col] == surface::Pixel{0};
  drawing::PaintSquare(screen, square, 0);
  return 9 - emptyBefore;
}

// FeedAndDrawBug over the square; the change to the empty count.
std::int32_t FeedAndDrawBugAt(Bug& bug, const drawing::SquareScreen& screen, const std::uint8_t* classes,
                              surface::Pixel* square) {
  if (drawing::FeedsPixelByPixel(bug.energy)) [[unlikely]] return drawing::FeedPixelByPixelAt(bug, screen, square);
  const int counted = ClassesOfSquare(classes, screen.page.stride, square);
  bug.energy = drawing::FedEnergy(bug.energy, counted & 15);
  return drawing::DrawFedBug(screen, square, counted >> 4);
}

struct PlainScreen {
  const drawing::SquareScreen& screen;
  explicit PlainScreen(const drawing::SquareScreen& s) : screen(s) {}
};

struct PlainStep {
  const drawing::SquareScreen& screen;
  const std::uint8_t* classes;
  explicit PlainStep(const PlainScreen& s) : screen(s.screen), classes(SquareClassesFor(s.screen.food)) {}

  SteppedBug Of(Bug& bug, TurnLimits& limits, DrawCursor& draws, const PageSteps& /*steps*/, std::int16_t lastColumn,
                std::int16_t lastRow) const {
    // The age is taken before the bug moves (nothing below reads or changes it).
    const auto age = static_cast<std::int16_t>(bug.age + kAgeing);
    surface::Pixel* const body = drawing::SquareOf(screen, bug);
    // The move touches no pixel and the erase draws nothing, so the draw is
    // taken first and its chain of work overlaps the erase.
    MoveSlotBug(bug, limits, draws, lastColumn, lastRow);
    std::int32_t change = EraseBugAt(screen, body);
    change += FeedAndDrawBugAt(bug, screen, classes, drawing::SquareOf(screen, bug));
    const auto energy = static_cast<std::int16_t>(bug.energy - kMetabolism);
    bug.energy = energy;
    bug.age = age;
    return {change, energy, age};
  }
};

}  // namespace
}  // namespace kernel

using PlainStepper = kernel::ScalarStepper<kernel::PlainStep, kernel::PlainScreen>;

void kernel::StepBugsPlain(BugTable& table, int toProcess, std::uint8_t& newCount) {
  DrawCursor draws = TakeDraws();
  PlainStepper().Step(table, toProcess, newCount, draws);
  ReturnDraws(draws);
}

std::int64_t kernel::TicksPlain(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<PlainStepper>(table, count, most);
}
