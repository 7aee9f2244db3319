// What a lab run reports: the dump, the CSV rows, and the page-0 hash.
#include "control/control.h"
#include "lab/lab.h"
#include "platform/platform.h"

std::int32_t CountFood() {
  SetActivePage(0);
  std::int32_t food = 0;
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x)
      food += GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == foodColor;
  return food;
}

// 64-bit FNV-1a over page 0, one byte per pixel, rows top to bottom.
std::uint64_t HashPage0() {
  SetActivePage(0);
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (int y = 0; y <= maxY; ++y)
    for (int x = 0; x <= maxX; ++x) {
      hash ^= static_cast<std::uint8_t>(GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
      hash *= 0x100000001b3ULL;
    }
  return hash;
}

void WriteDump(std::FILE* out, long long ticksRun) {
  std::fprintf(out, "tick %lld\npopulation %d\ntotalFissions %d\ntotalDied %d\ncurrentGeneration %d\n", ticksRun,
               population, totalFissions, totalDied, currentGeneration);
  for (int i = 1; i <= population; ++i) {
    const Bug& b = bugs[i];
    std::fprintf(out, "bug %d %d %d %d %d %d %d %d %d %d %d %d %d\n", i, b.x, b.y, b.direction, b.genes[0],
                 b.genes[1], b.genes[2], b.genes[3], b.genes[4], b.genes[5], b.age, b.energy, b.generation);
  }
  std::fprintf(out, "food %d\npage0 %016llx\n", CountFood(), static_cast<unsigned long long>(HashPage0()));
}

void WriteCsvHeader(std::FILE* out) {
  std::fputs("tick,population,totalFissions,totalDied,currentGeneration,food,"
             "gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,turn3,turn4,turn5\n",
             out);
}

void WriteCsvRow(std::FILE* out, long long tick) {
  double gene[6] = {}, turn[6] = {};
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    for (int k = 0; k < 6; ++k) {
      gene[k] += bugs[i].genes[k];
      turn[k] += p[k];
    }
  }
  const double n = population > 0 ? population : 1;
  std::fprintf(out, "%lld,%d,%d,%d,%d,%d", tick, population, totalFissions, totalDied, currentGeneration,
               CountFood());
  for (double g : gene) std::fprintf(out, ",%.4f", g / n);
  for (double t : turn) std::fprintf(out, ",%.6f", t / n);
  std::fputc('\n', out);
}
