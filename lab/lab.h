// vantrel-lab: the world run headless from a seed, for experiments, regression
// tests and benchmarks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct LabOptions {
  std::uint32_t seed = 0;
  bool seedGiven = false;
  std::int16_t driver = 9;  // vga
  std::string adapterName = "vga";
  int bugs = 20;
  int standard = 50;
  int multiplier = 10;
  int rate = 50;
  bool restart = false;
  int newCount = 20;
  long long ticks = 10000;
  bool dump = false;
  std::string csvPath;
  long long every = 100;
  std::string pngPath;
  long long pngEvery = 0;  // 0: no numbered frames
  std::string pngDir;
  bool summary = false;
  bool summaryHeader = false;
};

// Ticks whose death sweep found every bug dead. With a restart the run ends at
// the first; otherwise the sweep refills the world and the run goes on.
struct LabExtinctions {
  long long count = 0;
  long long firstTick = 0;  // 0 while there was none
};

enum class ParseResult { kRun, kHelp, kVersion, kError };

// Reads the flags; on kError, message names the flag and what it accepts.
ParseResult ParseLabOptions(int argc, char** argv, LabOptions& options, std::string& message);
const char* LabUsage();

// Seeds, enters the adapter's mode, creates the bugs and bacteria and draws them.
// False (with a message) when graphics mode cannot be entered.
bool StartLabWorld(const LabOptions& options, std::string& message);
// Runs up to options.ticks ticks, stopping after one that empties the world;
// calls onTick(t) after each, and stops after t too when onTick returns false.
// Returns the number of ticks run.
template <typename OnTick>
long long RunLabTicks(const LabOptions& options, OnTick onTick, LabExtinctions& extinctions);
template <typename OnTick>
long long RunLabTicks(const LabOptions& options, OnTick onTick);

// Reports on the world as it stands.
void WriteDump(std::FILE* out, long long ticksRun);
void WriteCsvHeader(std::FILE* out);
void WriteCsvRow(std::FILE* out, long long tick);
// One line for the whole run: its flags, how it ended, the final counters and means.
void WriteSummaryHeader(std::FILE* out);
void WriteSummaryLine(std::FILE* out, const LabOptions& options, long long ticksRun,
                      const LabExtinctions& extinctions);
std::int32_t CountFood();
std::uint64_t HashPage0();
// Page 0 through the palette as a PNG; false with a message on failure.
bool WritePng(const std::string& path, std::string& message);
// Creates dir and any missing parents; false with a message on failure.
bool MakeFrameDirectory(const std::string& dir, std::string& message);

// Numbered snapshots dir/frame-000000.png, frame-000001.png, ... that a film
// can be made of; the name is built in one buffer, kept from frame to frame.
class FrameWriter {
 public:
  explicit FrameWriter(const std::string& dir);
  bool Write(long long index, std::string& message);

 private:
  std::string path_;
  std::size_t stem_;
};

#include "lab/lab_run.inl"
