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
};

enum class ParseResult { kRun, kHelp, kVersion, kError };

// Reads the flags; on kError, message names the flag and what it accepts.
ParseResult ParseLabOptions(int argc, char** argv, LabOptions& options, std::string& message);
const char* LabUsage();

// Seeds, enters the adapter's mode, creates the bugs and bacteria and draws them.
// False (with a message) when graphics mode cannot be entered.
bool StartLabWorld(const LabOptions& options, std::string& message);
// Runs up to options.ticks ticks, stopping after one that empties the world;
// calls onTick after each. Returns the number of ticks run.
template <typename OnTick>
long long RunLabTicks(const LabOptions& options, OnTick onTick);

// Reports on the world as it stands.
void WriteDump(std::FILE* out, long long ticksRun);
void WriteCsvHeader(std::FILE* out);
void WriteCsvRow(std::FILE* out, long long tick);
std::int32_t CountFood();
std::uint64_t HashPage0();
// Page 0 through the palette as a PNG; false with a message on failure.
bool WritePng(const std::string& path, std::string& message);

#include "lab/lab_run.inl"
