// The search for an empty spot on a nearly full screen, over draws taken
// straight from the generator's block: attempts of three draws each (column,
// row, real), of which only the first two decide whether the spot is empty.
// The search itself is a kernel (bacteria/attempt_scan_*.cpp); the maps it
// may go by are made here, and its caller says which one is true.
#pragma once

#include <cstdint>

#include "core/kernels.h"

// The map a search goes by: none (each attempt's spot read on the page), the
// empty squares, or the bands of a few empty spots (which a search prefers
// when both are true).
enum class SpotMap : std::uint8_t { kNone, kEmptySquares, kFewSpotBands };

// Before a call that will take many attempts: marks each 2x2 square of the
// active page that holds an empty pixel (emptySquares, globals.h), so that
// the search reads the page only for spots in marked squares. Placement only
// fills pixels, so the marks stay true while only placement writes the page.
void MapEmptySquares();

// On a screen with at most kFewEmptySpots empty pixels, before a search:
// marks the bands of a few columns, and those of a few rows, that hold one, so
// that the search tests each attempt's bands in registers and reads the page
// only where both are marked. False, marking nothing, when there are more.
// The marks stay true while placement tells of every spot it fills.
constexpr int kFewEmptySpots = 128;
bool MarkFewEmptySpots();
void EmptySpotFilled(std::int16_t x, std::int16_t y);

// The index of the first of the attempts draws[0..3*attempts-1] whose spot
// on the active page (scaled to maxX + 1 columns and maxY + 1 rows) is empty
// (colour 0), or attempts when none is. Reads
// pixels only. The search may read the random_source::kOutputSlack words
// after the attempts too (as the generator's block has them), and drops what
// it finds there. Goes by `map`, which the caller keeps true of the page.
int FirstEmptyAttempt(const std::uint32_t* draws, int attempts, SpotMap map);
