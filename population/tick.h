// One step of the whole world.
#pragma once

#include <cstdint>

#include "core/bug.h"

// What every processed bug burns and how much it ages in every tick.
constexpr std::int16_t kMetabolism = 1, kAgeing = 1;

// The dead go, bacteria come, every live bug moves (wrapping at the edges
// lastColumn and lastRow), eats, burns, ages and perhaps splits; count comes
// back as the number of live bugs. By the kernels of the level in use
// (core/kernels.h), whose reference level runs the tick as read. The kernels
// read the edges off the page they draw on, the screen's (maxX and maxY, what
// the run passes): other edges, which only a test gives, run the tick as read.
void SimulationTick(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow);
// Up to `most` ticks in one call, each as SimulationTick; stops after a tick
// that leaves no bug or counts an extinction. Gives the number run.
std::int64_t SimulationTicks(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow,
                             std::int64_t most);
// The tick as the rules read: each rule's plain reading in turn, pixel by
// pixel and draw by draw (slow; the reference the kernels are checked against).
void SimulationTickAsRead(BugTable& table, std::uint8_t& count, std::int16_t lastColumn, std::int16_t lastRow);
// Its part for the bugs, which the bug step kernels compute (core/kernels.h):
// slots 1..toProcess each erased, moved, fed and drawn, burnt, aged, and split
// when they may, a daughter going into slot ++newCount.
void StepBugsAsRead(BugTable& table, int toProcess, std::uint8_t& newCount, std::int16_t lastColumn,
                    std::int16_t lastRow);
