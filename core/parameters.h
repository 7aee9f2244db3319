// The world's parameters in one table: what the dialog asks, the lab's flag,
// the accepted range, the lab's default and what each means. The dialog's
// checks, the lab's flag parser and its usage text are all made from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/world_parameters.h"

struct WorldParameter {
  const char* question;                    // the dialog's prompt, ending in one blank
  const char* flag;                        // vantrel-lab's flag
  bool yesNo;                              // answered yes or no (restart), not with a number
  std::int32_t lo, hi;                     // accepted whole numbers
  std::int16_t labDefault;                 // the lab's value when the flag is left out
  const char* meaning;                     // one line for the usage text
  const char* unit;                        // said after the range in messages, or ""
  std::int16_t WorldParameters::*number;   // where a number goes (nullptr for yes or no)
};

// In the dialog's order: bugs, standard, multiplier, rate, restart, new.
std::span<const WorldParameter> WorldParameterTable();

bool InRange(const WorldParameter& parameter, std::int64_t value);
// "a whole number 1..100", with the unit where it has one.
std::string AcceptedText(const WorldParameter& parameter);
