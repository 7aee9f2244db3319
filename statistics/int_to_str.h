// Decimal text of a number, as the statistics page shows it.
#pragma once

#include <cstdint>
#include <string>

// Decimal text of a 16-bit value: "-2", "0", "1500".
std::string IntToStr(std::int16_t value);
// The same for the 64-bit totals; a name of its own, since bytes and int
// literals would fit either width.
std::string IntToStr64(std::int64_t value);
