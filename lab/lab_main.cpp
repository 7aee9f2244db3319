// vantrel-lab's entry point.
#include <cstdio>
#include <string>

#include "control/world.h"
#include "lab/lab_options.h"
#include "lab/lab_report.h"
#include "lab/lab_run.h"
#include "lab/png_writer.h"
#include "platform/clock.h"
#include "platform/video.h"

#ifndef VANTREL_VERSION
#define VANTREL_VERSION "unknown"
#endif

namespace {

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "vantrel-lab: %s\n", message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  LabOptions options;
  std::string message;
  switch (ParseLabOptions(argc, argv, options, message)) {
    case ParseResult::kHelp: std::fputs(LabUsage().c_str(), stdout); return 0;
    case ParseResult::kVersion: std::printf("vantrel-lab %s\n", VANTREL_VERSION); return 0;
    case ParseResult::kError: return Fail(message, 2);
    case ParseResult::kRun: break;
  }
  // The header alone lets a sweep write its CSV's first line and check its flags.
  if (options.summaryHeader && !options.summary) {
    WriteSummaryHeader(stdout);
    return 0;
  }
  if (options.pngEvery > 0 && !MakeFrameDirectory(options.pngDir, message)) return Fail("--png-every: " + message, 2);
  if (!options.seedGiven) {
    options.world.seed = TimeOfDaySeed();
    std::fprintf(stderr, "vantrel-lab: seed %u\n", options.world.seed);
  }
  if (!StartWorld(options.world)) return Fail("cannot start graphics mode: " + GraphErrorText(), 1);

  std::FILE* csv = nullptr;
  if (!options.csvPath.empty()) {
    csv = std::fopen(options.csvPath.c_str(), "w");
    if (csv == nullptr) return Fail("--csv: cannot write " + options.csvPath, 1);
    WriteCsvHeader(csv);
    WriteCsvRow(csv, 0);
  }
  FrameWriter frames(options.pngDir);
  if (options.pngEvery > 0 && !frames.Write(0, message)) return Fail("--png-every: " + message, 1);
  bool framesFailed = false;
  const LabRun run = RunLabTicks(options.ticks, [&](long long t) {
    if (csv != nullptr && t % options.every == 0) WriteCsvRow(csv, t);
    if (options.pngEvery > 0 && t % options.pngEvery == 0 && !frames.Write(t / options.pngEvery, message))
      framesFailed = true;
    return !framesFailed;
  });
  if (csv != nullptr && std::fclose(csv) != 0) return Fail("--csv: cannot write " + options.csvPath, 1);
  if (framesFailed) return Fail("--png-every: " + message, 1);
  if (options.dump) WriteDump(stdout, run.ticksRun);
  if (!options.pngPath.empty() && !WritePng(options.pngPath, message)) return Fail("--png: " + message, 1);
  if (options.summary) {
    if (options.summaryHeader) WriteSummaryHeader(stdout);
    WriteSummaryLine(stdout, options, run);
  }
  return 0;
}
