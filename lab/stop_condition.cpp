// The conditions of --until, read from their text and checked against the world.
#include "lab/stop_condition.h"

#include <charconv>
#include <cstring>

#include "core/globals.h"
#include "population/movement.h"

namespace {

constexpr const char* kForms = "extinct, population<=N, population>=N, turn0>=P or generation>=N";

// A condition that compares a count or a share with a number.
struct Form {
  const char* prefix;
  StopCondition::Kind kind;
  // A zero here also picks the parser: ParseStopCondition reads P when hi is 0 and N when it is
  // above 0.
  long long hi;  // the largest N; 0 for P, a share 0..1
};

// The most bugs a world holds, and the most generations its counter reaches.
constexpr Form kNumberedForms[] = {
    {"population<=", StopCondition::Kind::kPopulationAtMost, 100},
    {"population>=", StopCondition::Kind::kPopulationAtLeast, 100},
    {"generation>=", StopCondition::Kind::kGenerationAtLeast, 32767},
    {"turn0>=", StopCondition::Kind::kTurn0AtLeast, 0},
};

// The whole text must be the number: "50x" stops before the end and is refused, and so are an
// empty text, a leading plus and a number too big for long long. A number above hi is refused only
// after it has been written to value.
bool ParseWhole(const std::string& text, long long hi, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && value >= 0 && value <= hi;
}

// In the fixed format "1e-1" stops at the e and is refused; "nan" parses but fails both range
// comparisons.
bool ParseShare(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return !text.empty() && error == std::errc() && stop == end && value >= 0 && value <= 1;
}

bool Refuse(const char* given, const std::string& why, std::string& message) {
  message = std::string("--until: \"") + given + "\" " + why;
  return false;
}

// Needs population above 0, as it divides by it.
double MeanTurn0() {
  double sum = 0;
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    sum += p[0];
  }
  return sum / population;
}

}  // namespace

// Returns false with message set. The kind is stored before its number is checked, so after a
// refusal the condition may be partly filled and must not be used.
bool ParseStopCondition(const char* text, StopCondition& condition, std::string& message) {
  std::string bare;
  // Blanks go wherever they stand: "population <= 5 0" is read as population<=50.
  for (const char* c = text; *c != '\0'; ++c)
    if (*c != ' ' && *c != '\t') bare += *c;
  condition.text = text;
  if (bare == "extinct") {
    condition.kind = StopCondition::Kind::kExtinct;
    return true;
  }
  for (const Form& form : kNumberedForms) {
    // A text shorter than the prefix compares unequal. No prefix begins another, so the order of
    // the table does not matter.
    if (bare.compare(0, std::strlen(form.prefix), form.prefix) != 0) continue;
    const std::string value = bare.substr(std::strlen(form.prefix));
    condition.kind = form.kind;
    if (form.hi == 0 && !ParseShare(value, condition.share)) return Refuse(text, "needs P from 0 to 1", message);
    if (form.hi > 0 && !ParseWhole(value, form.hi, condition.count))
      return Refuse(text, "needs N, a whole number 0.." + std::to_string(form.hi), message);
    return true;
  }
  return Refuse(text, std::string("is not a condition; give ") + kForms, message);
}

bool StopConditionHolds(const StopCondition& condition) {
  switch (condition.kind) {
    case StopCondition::Kind::kNone: return false;
    // Looks at the count of extinctions, not at the population, so it still holds if the world has
    // bugs again.
    case StopCondition::Kind::kExtinct: return extinctions > 0;
    case StopCondition::Kind::kPopulationAtMost: return population <= condition.count;
    case StopCondition::Kind::kPopulationAtLeast: return population >= condition.count;
    case StopCondition::Kind::kGenerationAtLeast: return currentGeneration >= condition.count;
    // The population is tested first to keep the mean from dividing by zero, so even turn0>=0 does
    // not hold in an empty world.
    case StopCondition::Kind::kTurn0AtLeast: return population > 0 && MeanTurn0() >= condition.share;
  }
  return false;
}
