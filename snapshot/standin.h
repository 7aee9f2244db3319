// Stand-in for the generator's state until control/random.h offers it.
#pragma once
#include <cstdint>
struct RandomState {
  std::uint32_t words[624];
  std::uint32_t position;
};
