// The names a run gives its numbered files: a stem, the number in at least
// `width` digits, and a tail ("frame-000042.png", "tick-000000001500.world").
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Whether name is one of them: past `width` digits a number has no leading zero.
inline bool IsNumberedName(const std::string& name, std::string_view stem, std::size_t width, std::string_view tail) {
  if (name.size() < stem.size() + width + tail.size() || !name.starts_with(stem) || !name.ends_with(tail)) return false;
  const std::string_view digits(name.data() + stem.size(), name.size() - stem.size() - tail.size());
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  return digits.size() == width || digits[0] != '0';
}

// The number in such a name; one past 64 bits reads as the largest there is,
// beyond any a run comes to. False for a name of another form.
inline bool NumberOfName(const std::string& name, std::string_view stem, std::size_t width, std::string_view tail,
                         std::uint64_t& number) {
  if (!IsNumberedName(name, stem, width, tail)) return false;
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  number = 0;
  for (std::size_t i = stem.size(); i < name.size() - tail.size(); ++i) {
    const auto digit = static_cast<std::uint64_t>(name[i] - '0');
    number = number > (kLargest - digit) / 10 ? kLargest : number * 10 + digit;
  }
  return true;
}
