// The run told in one line: its ticks and time, and the world it left (the
// population, its generation, and how much of its moving goes straight ahead,
// the mean of the live bugs' chance of keeping their heading).
#include "lab/terminal_line.h"

#include <cstdio>

#include "core/globals.h"
#include "population/movement.h"

namespace {

std::string Thousands(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return (v < 0 ? "-" : "") + digits;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : seconds < 100 ? "%.1f s" : "%.0f s", seconds);
  return text;
}

// The live bugs' mean chance of going ahead, in per cent (the table's slots
// 1..population hold them).
double ShareAhead() {
  double sum = 0;
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    sum += p[0];
  }
  return 100 * sum / population;
}

}  // namespace

bool AsksForNothing(const LabOptions& o) {
  return !o.dump && !o.summary && !o.summaryHeader && o.csvPath.empty() && o.lineagePath.empty() && o.pngPath.empty() && o.pngEvery == 0 &&
         o.savePath.empty() && o.saveEvery == 0 && !o.quiet;
}

std::string TerminalLine(long long startTick, const SnapshotRun& run, double seconds) {
  const auto last = static_cast<long long>(run.tick);
  const long long ticks = last - startTick;
  std::string line = Thousands(ticks) + " ticks in " + Seconds(seconds);
  if (seconds > 0 && ticks > 0) line += " (" + Thousands(static_cast<long long>(ticks / seconds)) + " ticks/s)";
  line += ": tick " + Thousands(last) + ", population " + std::to_string(population);
  if (population == 0) return line + ", died out at tick " + Thousands(static_cast<long long>(run.firstExtinctionTick));
  char ahead[32];
  std::snprintf(ahead, sizeof ahead, "%.1f%%", ShareAhead());
  line += ", generation " + Thousands(currentGeneration) + ", " + ahead + " going ahead";
  if (extinctions > 0) line += ", " + Thousands(extinctions) + (extinctions == 1 ? " extinction" : " extinctions");
  return line;
}
