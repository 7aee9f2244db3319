// --until: a condition that ends a lab run, read once from its text and then
// checked against the world as it stands at the ticks the run looks at it.
#pragma once

#include <string>

struct StopCondition {
  enum class Kind { kNone, kExtinct, kPopulationAtMost, kPopulationAtLeast, kTurn0AtLeast, kGenerationAtLeast };
  Kind kind = Kind::kNone;
  long long count = 0;  // the N of population<=N, population>=N and generation>=N
  double share = 0;     // the P of turn0>=P
  std::string text;     // as given, for the run's own line

  bool Given() const { return kind != Kind::kNone; }
};

// What --until made of a run: whether the condition held at a tick it was
// checked at, and the first such tick. A run that reached its last tick first
// is censored: stopped stays false.
struct RunStop {
  bool stopped = false;
  long long tick = 0;
};

// Reads extinct, population<=N, population>=N, turn0>=P or generation>=N
// (blanks allowed); false with one line naming --until and what it accepts.
bool ParseStopCondition(const char* text, StopCondition& condition, std::string& message);
// Whether the world meets the condition now: extinct once any death sweep
// found every bug dead; turn0 is the mean over the live bugs of the
// probability of going ahead, as the CSV shows it, and no bug has none.
bool StopConditionHolds(const StopCondition& condition);
