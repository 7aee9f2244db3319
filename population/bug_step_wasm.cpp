// The bug step kernel at the wasm level: the vector levels' step
// (population/bug_step_vector.h) in WebAssembly's SIMD, laid out for how a
// browser compiles it. A browser's compiler keeps no register across a call,
// so the bugs that step inside the screen, fed as a vector and not splitting,
// run in a loop that calls nothing: it stops before a bug that crosses an
// edge or feeds pixel by pixel (stepped by StepCarefully), after one that
// splits, and where the generator's block runs out.
#include <wasm_simd128.h>

#include <algorithm>
#include <cstring>

#include "core/kernels.h"
#include "population/bug_step.h"
#include "population/square_cells_wasm.h"

namespace kernel {
namespace {

// The turn: how many of the five limits lie under the draw, by one compare
// of the draw with all eight lanes (lanes 5..7 hold the largest word, which
// no draw lies above).
int TurnOf8(const TurnLimits& limits, std::uint32_t draw) {
  const v128_t at = wasm_u32x4_splat(draw);
  const auto low = static_cast<std::uint32_t>(wasm_i32x4_bitmask(wasm_u32x4_ge(wasm_v128_load(limits.atMost), at)));
  const auto high = static_cast<std::uint32_t>(wasm_i32x4_bitmask(wasm_u32x4_ge(wasm_v128_load(limits.atMost + 4), at)));
  return 8 - __builtin_popcount(low | high << 4);
}

// A bug's heading after its turn by the draw.
int HeadingOf(const Bug& bug, const TurnLimits& limits, std::uint32_t draw) {
  const int heading = bug.direction + TurnOf8(limits, draw);
  return heading - (heading >= 6 ? 6 : 0);
}

// A step along one heading: how far it takes a square on the page, and the
// lanes of the new square that lie outside the old one and of its row words'
// pixels beside it that do.
struct HeadingStep {
  std::ptrdiff_t offset;
  std::int32_t dx, dy;
  v128_t outsideLeft, keepBeside;
  v128_t stepLessOne;  // (dx - 1, dy - 1) in the two low 16-bit lanes
};

// What a tick's bugs share, made anew only when the screen is another.
struct WasmScreen {
  // The screen it was made for: its page, and its largest column and row and
  // colours packed in one word (0: made for none yet).
  surface::Pixel* cells = nullptr;
  std::uint64_t shape = 0;
  drawing::SquareScreen screen;
  std::ptrdiff_t stride;
  surface::Pixel* origin;  // the square of a bug at (x, y) starts x + y * stride cells on from it
  // A square's centre c lies inside when c - 1, unsigned, is below these (maxX - 1, maxY - 1).
  std::uint32_t insideColumns, insideRows;
  // A bug's column and row as the two low 16-bit lanes of a vector, as its
  // record holds them: (1, stride) makes them its square's page offset in one
  // multiply-add; the largest column and row less one a bug may stand on (a
  // step past the right or bottom edge lies above them, one past the left or
  // top edge gives 0xFFFF, above them too); and (1, 1).
  v128_t offsetWeights, lastInside, one;
  std::int32_t paintGain;  // 9 when the bugs are painted in colour 0
  v128_t colours, foods, beside;
  HeadingStep steps[6];
};

std::uint64_t ShapeOf(std::int16_t lastColumn, std::int16_t lastRow, std::int16_t food, std::int16_t bug) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(lastColumn)) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(lastRow)) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(food)) << 32 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(bug)) << 48;
}

v128_t Pair(std::int32_t low, std::int32_t high) {
  return wasm_i16x8_make(static_cast<std::int16_t>(low), static_cast<std::int16_t>(high), 0, 0, 0, 0, 0, 0);
}

[[gnu::noinline]] void Make(WasmScreen& made) {
  using namespace square_cells;
  const drawing::SquareScreen screen = drawing::CurrentScreen();
  const std::ptrdiff_t stride = screen.page.stride;
  made.screen = screen;
  made.stride = stride;
  made.origin = screen.page.cells - stride - 1;
  made.insideColumns = static_cast<std::uint32_t>(maxX - 1);
  made.insideRows = static_cast<std::uint32_t>(maxY - 1);
  made.offsetWeights = Pair(1, static_cast<std::int32_t>(stride));
  made.lastInside = Pair(maxX - 2, maxY - 2);
  made.one = Pair(1, 1);
  made.paintGain = screen.bug == 0 ? 9 : 0;
  made.colours = wasm_v128_and(wasm_u8x16_splat(screen.bug), LoadLanes(LanesOf(0xFF)));
  made.foods = wasm_u8x16_splat(screen.food);
  made.beside = LoadLanes(kBeside);
  for (int h = 0; h < 6; ++h)
    made.steps[h] = {movement::kSteps[h].dy * stride + movement::kSteps[h].dx, movement::kSteps[h].dx,
                     movement::kSteps[h].dy, LoadLanes(kOutsideLeftByHeading[static_cast<std::size_t>(h)]),
                     LoadLanes(kBesideOutsideByHeading[static_cast<std::size_t>(h)]),
                     Pair(movement::kSteps[h].dx - 1, movement::kSteps[h].dy - 1)};
  made.cells = screen.page.cells;
  made.shape = ShapeOf(maxX, maxY, foodColor, bugColor);
}

WasmScreen sharedScreen;

const WasmScreen& SharedScreen() {
  if (sharedScreen.cells != ActivePage().cells || sharedScreen.shape != ShapeOf(maxX, maxY, foodColor, bugColor))
      [[unlikely]]
    Make(sharedScreen);
  return sharedScreen;
}

// The new square, and its cells as the erase of the old one leaves them.
struct NextSquare {
  surface::Pixel* at;
  v128_t under;
  v128_t words;  // as read
  v128_t keep;
};

// Across an edge (the screen's largest column and row, maxX and maxY), as the
// rule wraps it. The new square lies far from the old one on the page, but a
// pixel beside one of its rows may be a pixel of the old square across the
// end of a row.
NextSquare WrapAcross(Bug& bug, int heading, const WasmScreen& s) {
  const std::int16_t x = bug.x, y = bug.y, lastColumn = maxX, lastRow = maxY;
  const surface::Pixel* body = drawing::SquareOf(s.screen, bug);
  auto nx = static_cast<std::int16_t>(x + movement::kSteps[heading].dx);
  auto ny = static_cast<std::int16_t>(y + movement::kSteps[heading].dy);
  if (nx >= lastColumn) nx = 1;
  if (nx <= 0) nx = static_cast<std::int16_t>(lastColumn - 1);
  if (ny >= lastRow) ny = 1;
  if (ny <= 0) ny = static_cast<std::int16_t>(lastRow - 1);
  bug.x = nx;
  bug.y = ny;
  surface::Pixel* next = drawing::SquareOf(s.screen, bug);
  const std::ptrdiff_t stride = s.stride;
  const v128_t words = square_cells::Read(next, stride);
  square_cells::Lanes keep = square_cells::kBeside;
  const surface::Pixel* beside[3] = {next + 3, next + stride + 3, next + 2 * stride - 1};
  for (int r = 0; r < 3; ++r)
    for (int row = 0; row < 3; ++row) {
      const std::ptrdiff_t c = beside[r] - (body + row * stride);
      if (c >= 0 && c <= 2) keep[static_cast<std::size_t>(r == 2 ? 8 : 4 * r + 3)] = 0;
    }
  return {next, square_cells::AfterErase(words, nx - x, ny - y), words, square_cells::LoadLanes(keep)};
}

// Erased, moved, fed and drawn: the bug fed as a vector. The change to the
// page's count of empty pixels.
inline std::int32_t FeedAsVector(Bug& bug, const WasmScreen& s, surface::Pixel* body, v128_t was,
                                 const NextSquare& next) {
  using namespace square_cells;
  bug.energy = drawing::FedEnergy(bug.energy, FoodCells(next.under, s.foods));
  Store(body, s.stride, wasm_v128_and(was, s.beside));
  Store(next.at, s.stride, wasm_v128_or(wasm_v128_and(next.words, next.keep), s.colours));
  return 9 + s.paintGain - EmptyInBoth(was, next.under);
}

// A bug's step up to its feeding, by the rules in every case: across an
// edge, and starving or with more than it can hold (pixel by pixel). The
// change to the page's count of empty pixels.
[[gnu::noinline]] std::int32_t StepCarefully(Bug& bug, const TurnLimits& limits, std::uint32_t draw,
                                             const WasmScreen& s) {
  surface::Pixel* const body = s.origin + bug.x + bug.y * s.stride;
  const v128_t was = square_cells::Read(body, s.stride);
  const int heading = HeadingOf(bug, limits, draw);
  bug.direction = static_cast<std::int16_t>(heading);
  const HeadingStep& step = s.steps[heading];
  const int nx = bug.x + step.dx, ny = bug.y + step.dy;
  NextSquare next;
  if (static_cast<std::uint32_t>(nx - 1) < s.insideColumns && static_cast<std::uint32_t>(ny - 1) < s.insideRows) {
    bug.x = static_cast<std::int16_t>(nx);
    bug.y = static_cast<std::int16_t>(ny);
    next.at = body + step.offset;
    next.words = square_cells::Read(next.at, s.stride);
    next.under = wasm_v128_and(next.words, step.outsideLeft);
    next.keep = step.keepBeside;
  } else {
    next = WrapAcross(bug, heading, s);
  }
  if (!drawing::FeedsPixelByPixel(bug.energy)) return FeedAsVector(bug, s, body, was, next);
  const std::int32_t erased = 9 - square_cells::EmptyCells(was);
  drawing::PaintSquare(s.screen, body, 0);
  return erased + drawing::FeedPixelByPixelAt(bug, s.screen, next.at);
}

// The bugs' part of ticks at the wasm level, set up once for a stretch of
// ticks on one screen.
class WasmStepper {
 public:
  WasmStepper() : shared_(SharedScreen()) {}

  // Slots 1..toProcess, as StepBugsAsRead steps them, daughters counted in
  // newCount, drawing through the caller's cursor; every energy they are left
  // with or'd together (below 0 when one of them is).
  std::int16_t Step(BugTable& table, int toProcess, std::uint8_t& newCount, DrawCursor& draws) const;

 private:
  const WasmScreen& shared_;
};

std::int16_t WasmStepper::Step(BugTable& table, int toProcess, std::uint8_t& newCount, DrawCursor& draws) const {
  using namespace square_cells;
  const WasmScreen& s = shared_;
  const v128_t foods = s.foods, beside = s.beside, colours = s.colours;
  // The page's empty count and the generator's position stay in locals while
  // the bugs paint, as their rules allow: no bacterium is placed until the next
  // tick, and a fission's draws get the position back. A bug fed as a vector
  // in the loop gains the page its erase's nine (and nine more when bugs are
  // drawn in colour 0) less the empty pixels both squares are left with: the
  // gains are added once for all the loop's bugs.
  const auto gain = static_cast<std::uint32_t>(9 + s.paintGain);
  std::uint32_t empty = *s.screen.page.empty;
  const std::uint32_t* const words = DrawCursor::Words();
  std::uint32_t position = draws.position;
  std::int16_t energies = 0;
  Bug* bug = table + 1;
  Bug* const end = bug + toProcess;
  TurnLimits* limits = turnLimits + 1;
  while (bug != end) {
    if (position == random_source::kBlockWords) {
      random_source::NextBlock();
      position = 0;
    }
    // As many bugs as the block has draws left.
    Bug* const stop = bug + std::min<std::ptrdiff_t>(end - bug, random_source::kBlockWords - position);
    bool splits = false;
    Bug* const first = bug;
    // The screen's shape and the bugs' count read from memory at each bug,
    // which leaves the browser's compiler the registers for the rest.
    // Each bug's heading is made while the bug before it reads and writes
    // the screen, on which it does not depend.
    int heading = bug != stop ? HeadingOf(*bug, *limits, words[position]) : 0;
    for (; bug != stop; ++bug, ++limits) {
      const HeadingStep& step = s.steps[heading];
      const v128_t xy = wasm_v128_load32_zero(&bug->x);
      const v128_t lessOne = wasm_i16x8_add(xy, step.stepLessOne);
      std::int16_t energy = bug->energy;
      if (wasm_i32x4_extract_lane(wasm_u16x8_sub_sat(lessOne, s.lastInside), 0) != 0 ||
          drawing::FeedsPixelByPixel(energy)) [[unlikely]]
        break;
      ++position;
      const std::ptrdiff_t stride = s.stride;
      surface::Pixel* const body =
          s.origin + static_cast<std::uint32_t>(wasm_i32x4_extract_lane(wasm_i32x4_dot_i16x8(xy, s.offsetWeights), 0));
      surface::Pixel* const next = body + step.offset;
      // Both squares are read before the erase writes; the erase leaves 0 where they overlap.
      const v128_t was = Read(body, stride), now = Read(next, stride);
      const v128_t under = wasm_v128_and(now, step.outsideLeft);
      bug->direction = static_cast<std::int16_t>(heading);
      if (bug + 1 != stop) heading = HeadingOf(bug[1], limits[1], words[position]);
      wasm_v128_store32_lane(&bug->x, wasm_i16x8_add(lessOne, s.one), 0);
      energy = drawing::FedEnergy(energy, FoodCells(under, foods));
      Store(body, stride, wasm_v128_and(was, beside));
      Store(next, stride, wasm_v128_or(wasm_v128_and(now, step.keepBeside), colours));
      empty -= static_cast<std::uint32_t>(EmptyInBoth(was, under));
      energy = static_cast<std::int16_t>(energy - kMetabolism);
      bug->energy = energy;
      energies = static_cast<std::int16_t>(energies | energy);
      const auto age = static_cast<std::int16_t>(bug->age + kAgeing);
      bug->age = age;
      if (Splits(age, energy, newCount)) [[unlikely]] {
        splits = true;
        ++bug, ++limits;
        break;
      }
    }
    empty += static_cast<std::uint32_t>(bug - first) * gain;
    if (splits) {
      ReturnDraws({position});
      SplitBug(table, bug[-1], limits[-1], newCount);
      position = TakeDraws().position;
      continue;
    }
    if (bug == stop) continue;
    // The bug the loop stopped before, whose draw is still to take.
    empty += static_cast<std::uint32_t>(StepCarefully(*bug, *limits, words[position++], s));
    const auto energy = static_cast<std::int16_t>(bug->energy - kMetabolism);
    bug->energy = energy;
    energies = static_cast<std::int16_t>(energies | energy);
    const auto age = static_cast<std::int16_t>(bug->age + kAgeing);
    bug->age = age;
    if (Splits(age, energy, newCount)) [[unlikely]] {
      ReturnDraws({position});
      SplitBug(table, *bug, *limits, newCount);
      position = TakeDraws().position;
    }
    ++bug, ++limits;
  }
  draws.position = position;
  *s.screen.page.empty = empty;
  return energies;
}

}  // namespace
}  // namespace kernel

void kernel::StepBugsWasm(BugTable& table, int toProcess, std::uint8_t& newCount) {
  DrawCursor draws = TakeDraws();
  WasmStepper().Step(table, toProcess, newCount, draws);
  ReturnDraws(draws);
}

std::int64_t kernel::TicksWasm(BugTable& table, std::uint8_t& count, std::int64_t most) {
  return TicksBy<WasmStepper>(table, count, most);
}
