// The panel's charts as plain RGB pictures, drawn from the feed's records in
// the program's 8x8 font: what a frontend writes as its chart PNGs.
#pragma once

#include <cstdint>

#include "feed/chart_marks.h"

constexpr int kChartWidth = 800, kChartHeight = 300;

// The file name's part for a chart: "population-run", "food-recent", ...
const char* ChartName(ChartKind kind);
// Draws the chart into rgb (kChartWidth x kChartHeight RGB bytes, row by row).
void DrawChartPicture(ChartKind kind, std::uint8_t* rgb);
