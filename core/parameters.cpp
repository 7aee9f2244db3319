// The table of the world's parameters and the few questions asked of it.
#include "core/parameters.h"

#include <iterator>

namespace {

// Holds one constant row per world parameter and answers range and wording questions from a row's
// own bounds, so checks and messages agree. Rows fill the struct by position and stand in the
// dialog's order; the yes-or-no row has a null member pointer, so test that before storing through
// it.
constexpr WorldParameter kTable[] = {
    {"Initial number of bugs: ", "--bugs", false, 1, 100, 20, "initial number of bugs", "",
     &WorldParameters::bugs},
    {"Replenish standard: ", "--standard", false, 1, 100, 50,
     "replenish standard: the population at which replenishment is neutral", "",
     &WorldParameters::standard},
    {"Replenish multiplier: ", "--multiplier", false, 1, 49, 10,
     "replenish multiplier: bacteria per replenishment at the standard", "",
     &WorldParameters::multiplier},
    {"Replenish rate (%): ", "--rate", false, 1, 100, 50, "replenish rate: the chance per tick of a replenishment",
     " (per cent)", &WorldParameters::rate},
    {"Restart if all die out? ", "--restart", true, 0, 1, 0,
     "stop when all bugs have died (the program would ask anew)", "", nullptr},
    {"Create how many new creatures? ", "--new", false, 1, 100, 20, "bugs created when all have died", "",
     &WorldParameters::newCount},
};

}  // namespace

std::span<const WorldParameter> WorldParameterTable() { return kTable; }

// Both ends count as inside. The 64-bit value is compared unnarrowed, so 4294967297 is refused
// rather than wrapping to 1.
bool InRange(const WorldParameter& parameter, std::int64_t value) {
  return parameter.lo <= value && value <= parameter.hi;
}

std::string AcceptedText(const WorldParameter& parameter) {
  // The unit brings its own leading blank: the rate row gives "a whole number 1..100 (per cent)".
  return "a whole number " + std::to_string(parameter.lo) + ".." + std::to_string(parameter.hi) + parameter.unit;
}
