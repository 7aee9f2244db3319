// The statistics page, shown on the second display page on request.
#pragma once

#include <cstdint>
#include <string>

// The totals, then every bug's record a page at a time; returns with page 0
// active and shown and the world untouched.
void ShowStatistics();
// Decimal text of a 16-bit value: "-2", "0", "1500".
std::string IntToStr(std::int16_t value);
