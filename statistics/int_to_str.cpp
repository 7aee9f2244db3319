// Decimal text of a signed value, as the statistics page shows it.
#include "statistics/int_to_str.h"

std::string IntToStr(std::int16_t value) { return std::to_string(value); }

std::string IntToStr64(std::int64_t value) { return std::to_string(value); }
