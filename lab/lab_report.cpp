// What a lab run reports: the dump, the CSV rows, the summary line, and the
// page-0 hash. Reports read the page as it stands and change nothing.
#include "lab/lab_report.h"

#include "control/globals.h"
#include "platform/video.h"
#include "population/movement.h"

namespace {

std::size_t PixelCount() { return static_cast<std::size_t>(maxX + 1) * static_cast<std::size_t>(maxY + 1); }

}  // namespace

std::int32_t CountFood() {
  const std::uint8_t* page = PagePixels(0);
  std::int32_t food = 0;
  for (std::size_t i = 0; i < PixelCount(); ++i) food += page[i] == foodColor;
  return food;
}

// 64-bit FNV-1a over page 0, one byte per pixel, rows top to bottom.
std::uint64_t HashPage0() {
  const std::uint8_t* page = PagePixels(0);
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < PixelCount(); ++i) {
    hash ^= page[i];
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

namespace {

struct GeneMeans {
  double gene[6] = {}, turn[6] = {};
};

// Means over the live bugs, each bug's turns as the turning rule weighs them;
// false (and zeros) when no bug is alive.
bool MeanGenes(GeneMeans& means) {
  for (int i = 1; i <= population; ++i) {
    double p[6];
    TurnProbabilities(bugs[i], p);
    for (int k = 0; k < 6; ++k) {
      means.gene[k] += bugs[i].genes[k];
      means.turn[k] += p[k];
    }
  }
  if (population == 0) return false;
  for (int k = 0; k < 6; ++k) {
    means.gene[k] /= population;
    means.turn[k] /= population;
  }
  return true;
}

}  // namespace

void WriteCsvRow(std::FILE* out, long long tick) {
  GeneMeans means;
  MeanGenes(means);
  std::fprintf(out, "%lld,%d,%d,%d,%d,%d", tick, population, totalFissions, totalDied, currentGeneration,
               CountFood());
  for (double g : means.gene) std::fprintf(out, ",%.4f", g);
  for (double t : means.turn) std::fprintf(out, ",%.6f", t);
  std::fputc('\n', out);
}

void WriteSummaryHeader(std::FILE* out) {
  std::fputs("seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks,ticks_run,extinct,extinct_tick,"
             "population,totalFissions,totalDied,currentGeneration,food,"
             "gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,turn3,turn4,turn5\n",
             out);
}

// Fixed precision throughout, so that a seeded run's line is the same byte for
// byte; twelve places keep the six turns summing to 1 well within 1e-9.
void WriteSummaryLine(std::FILE* out, const LabOptions& options, const LabRun& run) {
  const WorldParameters& w = options.world;
  std::fprintf(out, "%u,%s,%d,%d,%d,%d,%d,", w.seed, options.adapterName.c_str(), w.bugs, w.standard,
               w.multiplier, w.rate, w.restart ? 1 : 0);
  if (!w.restart) std::fprintf(out, "%d", w.newCount);
  std::fprintf(out, ",%lld,%lld,%d,", run.startTick + options.ticks, run.ticksRun, extinctions > 0 ? 1 : 0);
  if (run.firstExtinctionTick > 0) std::fprintf(out, "%lld", run.firstExtinctionTick);
  std::fprintf(out, ",%d,%d,%d,%d,%d", population, totalFissions, totalDied, currentGeneration, CountFood());
  GeneMeans means;
  const bool alive = MeanGenes(means);
  // A mean over no bugs has no value: empty fields, not zeros that would pull a sweep's averages.
  for (double g : means.gene) {
    if (alive)
      std::fprintf(out, ",%.6f", g);
    else
      std::fputc(',', out);
  }
  for (double t : means.turn) {
    if (alive)
      std::fprintf(out, ",%.12f", t);
    else
      std::fputc(',', out);
  }
  std::fputc('\n', out);
}
