// Decimal text of a 16-bit signed value.
#include "statistics/int_to_str.h"

std::string IntToStr(std::int16_t value) { return std::to_string(value); }
