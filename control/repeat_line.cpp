// The repeat line, from where the timeline started and its live changes.
#include "control/repeat_line.h"

#include <cstdio>

#include "control/timeline.h"
#include "snapshot/snapshot.h"

namespace {

// The answers in the dialog's order: "10 50 10 100 n 20", or "... y".
int AnswersText(char* text, std::size_t room, const WorldParameters& a) {
  // snprintf returns the length of its text, and the sum goes back so that the caller can write on
  // right behind it.
  int n = std::snprintf(text, room, "%d %d %d %d %c", a.bugs, a.standard, a.multiplier, a.rate, a.restart ? 'y' : 'n');
  if (!a.restart) n += std::snprintf(text + n, room - static_cast<std::size_t>(n), " %d", a.newCount);
  return n;
}

}  // namespace

std::string RepeatLine() {
  constexpr std::size_t kLine = 400;
  char line[kLine];
  const auto room = [](int n) { return kLine - static_cast<std::size_t>(n); };
  const TimelineStart& start = TimelineStarted();
  const SnapshotOrigin& origin = start.origin;
  // For a world loaded from a branched file these may differ from start.answers, the answers in
  // force when the timeline began; the line leads with the former and gives the latter in
  // brackets.
  const WorldParameters begun = StartedAnswers(origin, start.answers);
  int n = std::snprintf(line, sizeof line, "seed %u, answers ", begun.seed);
  n += AnswersText(line + n, room(n), begun);
  if (origin.branched) {
    n += std::snprintf(line + n, room(n), "; branched at tick %llu (loaded at tick %lld with answers ",
                       static_cast<unsigned long long>(origin.tick), static_cast<long long>(start.tick));
    n += AnswersText(line + n, room(n), start.answers);
    n += std::snprintf(line + n, room(n), ")");
  }
  const LiveChanges live = TimelineChanges();
  if (live.count > 0) {
    // The tick comes from the first change but the values from the last: with changes at ticks 500
    // and 900 the line says "at tick 500 and after" and shows the settings made at 900.
    const FeedChange& c = live.changes[live.count - 1];
    n += std::snprintf(line + n, room(n), "; changed live at tick %lld%s (standard %d, multiplier %d, rate %d)",
                       static_cast<long long>(live.changes[0].tick), live.count > 1 ? " and after" : "", c.standard,
                       c.multiplier, c.rate);
  }
  if (origin.branched || live.count > 0) std::snprintf(line + n, room(n), ", so these answers alone do not repeat it");
  return line;
}
