// The bugs: their record and table, and the routines that create, move, feed,
// draw, age, split and remove them.
#pragma once

#include <cstdint>

// One creature. Copied as a whole record by fission and by the death sweep.
struct Bug {
  std::int16_t x, y;           // centre of the 3x3 body; 1..maxX-1, 1..maxY-1
  std::int16_t direction;      // heading 0..5, an index into the step table
  std::int8_t genes[6];        // genes[k-1] weights a turn of k-1 places by 2^gene
  std::int16_t age;            // ticks since creation or the last fission
  std::int16_t energy;         // stored food; below 0 the bug dies
  std::int16_t generation;     // 1 for a created bug, +1 at every fission
};

constexpr int kMaxBugs = 100;
// Slots 1..kMaxBugs; slot 0 is never used, so that slot numbers read as counted.
using BugTable = Bug[kMaxBugs + 1];

// Random starting values for every field; nine draws.
void CreateBug(Bug& bug, std::int16_t maxX, std::int16_t maxY);

// base raised to exponent by repeated multiplication or division from 1.0, one
// real operation per unit of the exponent.
constexpr double RealPower(double base, std::int16_t exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result = result * base;
  for (int i = 0; i > exponent; --i) result = result / base;
  return result;
}
// The probability of each turn 0..5 as the turning rule computes it from the genes.
void TurnProbabilities(const Bug& bug, double probability[6]);
// One gene-weighted turn and step, wrapping at the screen's edges; one draw.
void MoveBug(Bug& bug, std::int16_t maxX, std::int16_t maxY);

// Eats the food under the body, then paints it (colour 4 while energy is 0).
void FeedAndDrawBug(Bug& bug);
// First drawing after a set-up: slots 1..count eat and are painted in bugColor.
void DrawAllBugs(BugTable& table, std::uint8_t count);
// Clears the body's nine pixels to colour 0.
void EraseBug(Bug& bug);

// Removes bugs whose energy is below 0, keeping the order of the rest; refills an
// emptied table unless the user chose to restart.
void RemoveDeadBugs(BugTable& table, std::uint8_t& population);
// One step of the whole world.
void SimulationTick(BugTable& table, std::uint8_t& population, std::int16_t maxX, std::int16_t maxY);
