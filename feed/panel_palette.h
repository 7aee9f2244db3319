// What both panels name and colour alike, given by the feed so that the
// desktop panel, the page and the chart PNGs cannot drift apart: the six
// turns and genes as the charts name them, the charts' colours, and the few
// lines of help that tell a newcomer the rules, the colours and the keys.
#pragma once

#include <cstdint>

constexpr int kHelpRules = 4, kHelpKeys = 4;

// Colours are 0xRRGGBB.
struct FeedPalette {
  const char* turnName[6];         // turn k: the heading advanced by k places, "ahead" to "60 right"
  std::uint32_t turnColour[6];     // in the turns' charts and legends
  const char* geneName[6];         // gene k + 1 weights turn k: "g1".."g6"
  std::uint32_t population, food;  // the population's and the food's charts
  std::uint32_t axis, grid, text;  // the charts' frames and marks, their grid lines, their titles
  std::uint32_t even;              // the line of one turn in six, where all genes are equal
  std::uint32_t overlay;           // another branch's history, drawn over the charts
  const char* rules[kHelpRules];  // the world's rules, a few sentences
  const char* keys[kHelpKeys];    // the keys and the pointer on the picture
};

const FeedPalette& Palette();
