// Decimal text of a number, as the statistics page shows it.
#pragma once

#include <cstdint>
#include <string>

// Decimal text of a 16-bit value: "-2", "0", "1500".
std::string IntToStr(std::int16_t value);
