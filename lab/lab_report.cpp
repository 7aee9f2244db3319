// What a lab run reports: the dump, the CSV rows, the summary line, and the
// page-0 hash. Reports read the page as it stands and change nothing.
#include "lab/lab_report.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "core/globals.h"
#include "platform/video.h"
#include "population/movement.h"

namespace {

std::size_t PixelCount() { return static_cast<std::size_t>(maxX + 1) * static_cast<std::size_t>(maxY + 1); }

bool Flushed(std::FILE* out) { return std::fflush(out) == 0 && std::ferror(out) == 0; }

// The totals are 64-bit; printf's %lld wants long long whatever int64_t is.
long long Wide(std::int64_t value) { return static_cast<long long>(value); }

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

// Text added to a fixed buffer; what does not fit is cut (no row comes near).
class RowText {
 public:
  RowText(char* text, std::size_t capacity) : text_(text), capacity_(capacity) { text_[0] = '\0'; }

  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (size_ + 1 >= capacity_) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text_ + size_, capacity_ - size_, format, args);
    va_end(args);
    if (n > 0) size_ = std::min(size_ + static_cast<std::size_t>(n), capacity_ - 1);
  }

  // A mean over no bugs has no value: empty fields, not zeros that would pull a sweep's averages.
  void AddMeans(bool alive, const GeneMeans& means, const char* geneFormat, const char* turnFormat) {
    for (double g : means.gene) alive ? Add(geneFormat, g) : Add(",");
    for (double t : means.turn) alive ? Add(turnFormat, t) : Add(",");
  }

  std::size_t Size() const { return size_; }

 private:
  char* text_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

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

bool WriteDump(std::FILE* out, long long ticksRun) {
  std::fprintf(out, "tick %lld\npopulation %d\ntotalFissions %lld\ntotalDied %lld\ncurrentGeneration %d\n",
               ticksRun, population, Wide(totalFissions), Wide(totalDied), currentGeneration);
  std::fprintf(out, "extinctions %lld\n", Wide(extinctions));
  for (int i = 1; i <= population; ++i) {
    const Bug& b = bugs[i];
    std::fprintf(out, "bug %d %d %d %d %d %d %d %d %d %d %d %d %d\n", i, b.x, b.y, b.direction, b.genes[0],
                 b.genes[1], b.genes[2], b.genes[3], b.genes[4], b.genes[5], b.age, b.energy, b.generation);
  }
  std::fprintf(out, "food %d\npage0 %016llx\n", CountFood(), static_cast<unsigned long long>(HashPage0()));
  return Flushed(out);
}

bool WriteWorkCounts(std::FILE* out) {
  std::fprintf(out, "blocks %lld\nbug_steps %lld\nroomy_attempts %lld\n", Wide(blocksTwisted), Wide(bugStepsTaken),
               Wide(roomyAttempts));
  return Flushed(out);
}

const char* CsvHeader() {
  return "tick,population,totalFissions,totalDied,currentGeneration,extinctions,food,"
         "gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,turn3,turn4,turn5\n";
}

bool WriteCsvHeader(std::FILE* out) {
  std::fputs(CsvHeader(), out);
  return Flushed(out);
}

std::size_t FormatCsvRow(long long tick, char (&row)[kCsvRowCapacity]) {
  RowText text(row, sizeof row);
  text.Add("%lld,%d,%lld,%lld,%d,%lld,%d", tick, population, Wide(totalFissions), Wide(totalDied),
           currentGeneration, Wide(extinctions), CountFood());
  GeneMeans means;
  const bool alive = MeanGenes(means);
  text.AddMeans(alive, means, ",%.4f", ",%.6f");
  text.Add("\n");
  return text.Size();
}

bool WriteCsvRow(std::FILE* out, long long tick) {
  char row[kCsvRowCapacity];
  const std::size_t size = FormatCsvRow(tick, row);
  return std::fwrite(row, 1, size, out) == size && Flushed(out);
}

bool WriteSummaryHeader(std::FILE* out) { return WriteSummaryHeader(out, LabOptions{}); }

bool WriteSummaryHeader(std::FILE* out, const LabOptions& options) {
  std::fputs("seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks,ticks_run,extinct,extinct_tick,"
             "extinctions,population,totalFissions,totalDied,currentGeneration,food,"
             "gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,turn3,turn4,turn5",
             out);
  std::fputs(options.until.Given() ? ",stopped,stop_tick\n" : "\n", out);
  return Flushed(out);
}

// Fixed precision throughout, so that a seeded run's line is the same byte for
// byte; twelve places keep the six turns summing to 1 well within 1e-9.
bool WriteSummaryLine(std::FILE* out, const LabOptions& options, long long startTick, const SnapshotRun& run) {
  return WriteSummaryLine(out, options, startTick, run, RunStop{});
}

bool WriteSummaryLine(std::FILE* out, const LabOptions& options, long long startTick, const SnapshotRun& run,
                      const RunStop& stop) {
  const WorldParameters& w = options.world;
  std::string line(1024, '\0');
  RowText text(line.data(), line.size());
  text.Add("%u,%s,%d,%d,%d,%d,%d,", w.seed, options.adapterName.c_str(), w.bugs, w.standard, w.multiplier, w.rate,
           w.restart ? 1 : 0);
  if (!w.restart) text.Add("%d", w.newCount);
  text.Add(",%lld,%llu,%d,", startTick + options.ticks, static_cast<unsigned long long>(run.tick),
           extinctions > 0 ? 1 : 0);
  if (run.firstExtinctionTick > 0) text.Add("%llu", static_cast<unsigned long long>(run.firstExtinctionTick));
  text.Add(",%lld,%d,%lld,%lld,%d,%d", Wide(extinctions), population, Wide(totalFissions), Wide(totalDied),
           currentGeneration, CountFood());
  GeneMeans means;
  const bool alive = MeanGenes(means);
  text.AddMeans(alive, means, ",%.6f", ",%.12f");
  if (options.until.Given()) text.Add(",%d,", stop.stopped ? 1 : 0);
  if (stop.stopped) text.Add("%lld", stop.tick);
  text.Add("\n");
  // One write for the line, so that a reader never sees half of it.
  return std::fwrite(line.data(), 1, text.Size(), out) == text.Size() && Flushed(out);
}
