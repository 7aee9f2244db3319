// The bug step written once for the vector levels sse2, avx2 and avx512
// (population/bug_step_*.cpp), in 16-byte vectors, which each level's flags
// compile in its own encoding; each gives it its turn (Ops::Turn): both of a
// bug's squares read before the erase writes, each into one vector, counted
// there and written back from it a word a row; the bug's column and row
// moved, checked against the edges and made into its square's page offset
// two at a time, in one vector too. Included only by the bug step kernels of
// the vector levels.
#pragma once

#include <emmintrin.h>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include <cstring>

#include "population/bug_step.h"
#include "population/square_cells_sse2.h"

namespace kernel {
namespace {

// A bug's column and row as the two low 16-bit lanes of a vector: one load
// of the record's first two fields, one store back.
__m128i PositionOf(const Bug& bug) {
  std::int32_t xy;
  std::memcpy(&xy, &bug.x, sizeof xy);
  return _mm_cvtsi32_si128(xy);
}
void StorePosition(Bug& bug, __m128i xy) {
  const std::int32_t word = _mm_cvtsi128_si32(xy);
  std::memcpy(&bug.x, &word, sizeof word);
}
__m128i Pair(std::int32_t low, std::int32_t high) {
  return _mm_cvtsi32_si128(static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) | (low & 0xFFFF)));
}

// A step along one heading: the lanes of the new square that lie outside the
// old one, how far it takes a square on the page, and its (dx - 1, dy - 1).
struct HeadingStep {
  __m128i outsideLeft;
  __m128i keepBeside;  // the row words' pixels beside the new square that lie outside the old one
  std::ptrdiff_t offset;
  __m128i stepLessOne;
};

// The new square, and its cells as the erase of the old one leaves them.
struct NextSquare {
  surface::Pixel* at;
  __m128i under;
  __m128i words;  // as read
  __m128i keep;
};

// Across an edge (the screen's largest column and row, maxX and maxY), as the
// rule wraps it. The new square lies far from the old one on the page, but a
// pixel beside one of its rows may be a pixel of the old square across the
// end of a row.
[[gnu::noinline]] NextSquare WrapAcross(Bug& bug, int heading, const drawing::SquareScreen& screen) {
  const std::int16_t x = bug.x, y = bug.y, lastColumn = maxX, lastRow = maxY;
  const surface::Pixel* body = drawing::SquareOf(screen, bug);
  auto nx = static_cast<std::int16_t>(x + movement::kSteps[heading].dx);
  auto ny = static_cast<std::int16_t>(y + movement::kSteps[heading].dy);
  if (nx >= lastColumn) nx = 1;
  if (nx <= 0) nx = static_cast<std::int16_t>(lastColumn - 1);
  if (ny >= lastRow) ny = 1;
  if (ny <= 0) ny = static_cast<std::int16_t>(lastRow - 1);
  bug.x = nx;
  bug.y = ny;
  surface::Pixel* next = drawing::SquareOf(screen, bug);
  const std::ptrdiff_t stride = screen.page.stride;
  const __m128i words = square_cells::Read(next, stride);
  square_cells::Lanes keep = square_cells::kBeside;
  const surface::Pixel* beside[3] = {next + 3, next + stride + 3, next + 2 * stride - 1};
  for (int r = 0; r < 3; ++r)
    for (int row = 0; row < 3; ++row) {
      const std::ptrdiff_t c = beside[r] - (body + row * stride);
      if (c >= 0 && c <= 2) keep[static_cast<std::size_t>(r == 2 ? 8 : 4 * r + 3)] = 0;
    }
  return {next, square_cells::AfterErase(words, nx - x, ny - y), words, square_cells::LoadLanes(keep)};
}

// A bug that comes to its feeding starving, or with more than it can hold:
// pixel by pixel. The change to the empty count.
[[gnu::noinline]] std::int32_t FeedStarving(Bug& bug, const drawing::SquareScreen& screen, surface::Pixel* body,
                                            surface::Pixel* next, __m128i was) {
  const std::int32_t erased = 9 - square_cells::EmptyCells(was);
  drawing::PaintSquare(screen, body, 0);
  return erased + drawing::FeedPixelByPixelAt(bug, screen, next);
}

// A square's rows written back a word each, as they were read: its cells in
// 0 or the bug's colour, the pixel beside each row as it was, or 0 where the
// erase of the old square reached it. Both squares were read before either
// is written, so no read waits for these stores.
struct WordPaint {
  __m128i colours;  // the colour in the lanes of the cells
  explicit WordPaint(std::uint8_t bugColour)
      : colours(_mm_and_si128(_mm_set1_epi8(static_cast<char>(bugColour)), square_cells::LoadLanes(square_cells::LanesOf(0xFF)))) {}
  static void Store(surface::Pixel* at, std::ptrdiff_t stride, __m128i words) {
#if defined(__SSE4_1__)
    // The wider levels store a lane straight from the vector.
    const std::int32_t a = _mm_cvtsi128_si32(words), b = _mm_extract_epi32(words, 1), c = _mm_extract_epi32(words, 2);
#else
    const std::int32_t a = _mm_cvtsi128_si32(words), b = _mm_cvtsi128_si32(_mm_srli_si128(words, 4)),
                       c = _mm_cvtsi128_si32(_mm_srli_si128(words, 8));
#endif
    std::memcpy(at, &a, 4);
    std::memcpy(at + stride, &b, 4);
    std::memcpy(at + 2 * stride - 1, &c, 4);
  }
  static void Erase(surface::Pixel* at, std::ptrdiff_t stride, __m128i was) {
    Store(at, stride, _mm_and_si128(was, square_cells::LoadLanes(square_cells::kBeside)));
  }
  void Draw(surface::Pixel* at, std::ptrdiff_t stride, __m128i words, __m128i keep) const {
    Store(at, stride, _mm_or_si128(_mm_and_si128(words, keep), colours));
  }
};

// Of a bug's old square and its new one as the erase leaves it: the cells of
// colour 0 in both, and the cells of the food colour in the new one.
struct SquareCounts {
  std::uint32_t empty;
  int food;
};

// What a tick's bugs share, made anew only when the screen is another: the
// square of a bug at (x, y) starts x + y * stride cells on from origin.
// Every field starts as a constant, so that the one kept for a kernel file's
// ticks is constant-initialised: code run before main to make it would be
// this file's code, with its level's instructions, on any CPU.
struct LaneScreen {
  // The screen it was made for: its page, and its stride, largest column and
  // row and colours packed in one word (0: made for none yet).
  surface::Pixel* cells = nullptr;
  std::uint64_t shape = 0;
  drawing::SquareScreen screen{};
  surface::Pixel* origin = nullptr;
  __m128i offsetWeights{};  // (1, stride): x + y * stride in one multiply-add
  // The largest column and row less one a bug may stand on: a step past the
  // right or bottom edge lies above them, one past the left or top edge
  // gives 0xFFFF, above them too.
  __m128i lastInside{};
  __m128i one{};
  HeadingStep steps[6]{};
  std::int32_t paintGain = 0;  // 9 when the bugs are painted in colour 0
};

// The page's stride is its width, one more than its largest column.
std::uint64_t ShapeOf(std::int16_t lastColumn, std::int16_t lastRow, std::int16_t food, std::int16_t bug) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(lastColumn)) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(lastRow)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(food)) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(bug)) << 48;
}

[[gnu::noinline]] void Make(LaneScreen& made, const drawing::SquareScreen& screen, std::int16_t lastColumn,
                            std::int16_t lastRow) {
  const std::ptrdiff_t stride = screen.page.stride;
  made.screen = screen;
  made.origin = screen.page.cells - stride - 1;
  made.offsetWeights = Pair(1, static_cast<std::int32_t>(stride));
  made.lastInside = Pair(lastColumn - 2, lastRow - 2);
  made.one = Pair(1, 1);
  for (int h = 0; h < 6; ++h)
    made.steps[h] = {square_cells::LoadLanes(square_cells::kOutsideLeftByHeading[static_cast<std::size_t>(h)]),
                     square_cells::LoadLanes(square_cells::kBesideOutsideByHeading[static_cast<std::size_t>(h)]),
                     movement::kSteps[h].dy * stride + movement::kSteps[h].dx,
                     Pair(movement::kSteps[h].dx - 1, movement::kSteps[h].dy - 1)};
  made.paintGain = screen.bug == 0 ? 9 : 0;
  made.cells = screen.page.cells;
  made.shape = ShapeOf(lastColumn, lastRow, foodColor, bugColor);
}

constinit LaneScreen sharedScreen;

const LaneScreen& SharedScreen() {
  if (sharedScreen.cells != ActivePage().cells || sharedScreen.shape != ShapeOf(maxX, maxY, foodColor, bugColor))
      [[unlikely]]
    Make(sharedScreen, drawing::CurrentScreen(), maxX, maxY);
  return sharedScreen;
}

// The bugs' part of ticks at a vector level, set up once for a stretch of
// ticks on one screen: the step kernel makes one for a tick, the ticks kernel
// one for all it runs. It keeps its own copy of what the bugs share, which
// no write to the page or the table can reach, so that a tick reads none of
// it anew and starts with little more than its first bug.
template <typename Ops>
class LaneStepper {
 public:
  LaneStepper() : LaneStepper(SharedScreen()) {}

  // Slots 1..toProcess, as StepBugsAsRead steps them; every energy they are
  // left with or'd together (below 0 when one of them is). Inlined into each
  // kernel, so that a tick makes one call.
  [[gnu::always_inline]] std::int16_t Step(BugTable& table, int toProcess, std::uint8_t& newCount,
                                           DrawCursor& draws) const;

 private:
  explicit LaneStepper(const LaneScreen& shared)
      : screen_(shared.screen), origin_(shared.origin), offsetWeights_(shared.offsetWeights),
        lastInside_(shared.lastInside), one_(shared.one), foods_(_mm_set1_epi8(static_cast<char>(shared.screen.food))),
        steps_(shared.steps), paintGain_(static_cast<std::uint32_t>(9 + shared.paintGain)), paint_(shared.screen.bug) {}

  const drawing::SquareScreen screen_;
  surface::Pixel* const origin_;
  const __m128i offsetWeights_, lastInside_, one_;
  const __m128i foods_;  // the food colour in every lane
  const HeadingStep* const steps_;
  const std::uint32_t paintGain_;  // what a bug fed as a vector gains the empty count, less what it leaves empty
  const WordPaint paint_;
};

template <typename Ops>
[[gnu::always_inline]] inline std::int16_t LaneStepper<Ops>::Step(BugTable& table, int toProcess,
                                                                   std::uint8_t& newCount, DrawCursor& draws) const {
  const drawing::SquareScreen& screen = screen_;
  const std::ptrdiff_t stride = screen.page.stride;
  surface::Pixel* const origin = origin_;
  const __m128i offsetWeights = offsetWeights_, lastInside = lastInside_, one = one_;
  const HeadingStep* const steps = steps_;
  // The page's empty count and the generator's position stay in locals while
  // the bugs paint, as their rules allow: no bacterium is placed until the next
  // tick, and a fission's draws get the position back.
  const __m128i foods = foods_;
  // A bug fed as a vector gains the page its erase's nine (and nine more when
  // bugs are drawn in colour 0) less the empty pixels both squares are left
  // with: the gains are added once, after the bugs.
  std::uint32_t empty = *screen.page.empty, starving = 0, leftEmpty = 0;
  std::uint8_t count = newCount;
  std::int16_t energies = 0;
  TurnLimits* limits = turnLimits + 1;
  // A bug's turn needs no pixel: each bug's is made while the bug before it
  // works on the screen, from the draw it takes unless that bug splits (then
  // made again), so that the chain from the draw to the new square's place
  // overlaps the chain from the squares' reads to their writes.
  const auto turnOf = [](const Bug& bug, const TurnLimits& slotLimits, std::uint32_t draw) {
    const int heading = bug.direction + Ops::Turn(slotLimits, draw);
    return heading >= 6 ? heading - 6 : heading;
  };
  Bug* const end = table + 1 + toProcess;
  int heading = toProcess > 0 ? turnOf(table[1], *limits, DrawAt(draws)) : 0;
  for (Bug* bug = table + 1; bug != end; ++bug, ++limits) {
    const __m128i xy = PositionOf(*bug);
    surface::Pixel* const body =
        origin + static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_madd_epi16(xy, offsetWeights)));
    // Both squares are read before the erase writes, so that no read waits for
    // a store narrower than itself; the erase leaves 0 where they overlap.
    const __m128i was = square_cells::Read(body, stride);
    bug->direction = static_cast<std::int16_t>(heading);
    const HeadingStep& step = steps[heading];
    const __m128i lessOne = _mm_add_epi16(xy, step.stepLessOne);
    NextSquare next;
    if (_mm_cvtsi128_si32(_mm_subs_epu16(lessOne, lastInside)) == 0) [[likely]] {
      StorePosition(*bug, _mm_add_epi16(lessOne, one));
      next.at = body + step.offset;
      next.words = square_cells::Read(next.at, stride);
      next.under = _mm_and_si128(next.words, step.outsideLeft);
      next.keep = step.keepBeside;
    } else {
      next = WrapAcross(*bug, heading, screen);
    }
    // The next bug's draw, looked at but not yet taken (none past the block's end).
    const bool more = bug + 1 != end;
    const bool looked = more && draws.position < random_source::kBlockWords;
    if (looked) heading = turnOf(bug[1], limits[1], DrawCursor::Words()[draws.position]);
    std::int16_t energy = bug->energy;
    if (drawing::FeedsPixelByPixel(energy)) [[unlikely]] {
      empty += static_cast<std::uint32_t>(FeedStarving(*bug, screen, body, next.at, was));
      ++starving;
      energy = bug->energy;
    } else {
      const SquareCounts counted = Ops::Count(was, next.under, foods);
      energy = drawing::FedEnergy(energy, counted.food);
      paint_.Erase(body, stride, was);
      paint_.Draw(next.at, stride, next.words, next.keep);
      leftEmpty += counted.empty;
    }
    energy = static_cast<std::int16_t>(energy - kMetabolism);
    bug->energy = energy;
    energies = static_cast<std::int16_t>(energies | energy);
    const auto age = static_cast<std::int16_t>(bug->age + kAgeing);
    bug->age = age;
    bool taken = looked;
    if (Splits(age, energy, count)) [[unlikely]] {
      ReturnDraws(draws);
      SplitBug(table, *bug, *limits, count);
      draws = TakeDraws();
      taken = false;
    }
    if (taken) ++draws.position;
    else if (more) heading = turnOf(bug[1], limits[1], DrawAt(draws));
  }
  const auto fed = static_cast<std::uint32_t>(toProcess) - starving;
  *screen.page.empty = empty + fed * paintGain_ - leftEmpty;
  newCount = count;
  return energies;
}

// The turn in scalar code, by the draw's compare with each of the slot's
// limits (TurnOf): the sse2 level's, which has no unsigned compare of lanes,
// and the avx512 level's (population/bug_step_avx512.cpp says why); and the
// count of the squares by one sum of their lanes (square_cells::EmptyAndFood).
struct ScalarTurnOps {
  static int Turn(const TurnLimits& limits, std::uint32_t draw) { return TurnOf(limits, draw); }
  static SquareCounts Count(__m128i left, __m128i under, __m128i foods) {
    const int counted = square_cells::EmptyAndFood(left, under, foods);
    return {static_cast<std::uint32_t>(counted & 31), counted >> 5};
  }
};

// The step kernel of a vector level: one tick's bugs.
template <typename Ops>
void StepBugsByLanes(BugTable& table, int toProcess, std::uint8_t& newCount) {
  DrawCursor draws = TakeDraws();
  LaneStepper<Ops>().Step(table, toProcess, newCount, draws);
  ReturnDraws(draws);
}

}  // namespace
}  // namespace kernel
