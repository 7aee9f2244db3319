// vantrel-lab's entry point.
#include <cstdio>

#include "control/control.h"
#include "lab/lab.h"
#include "platform/platform.h"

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
    case ParseResult::kHelp: std::fputs(LabUsage(), stdout); return 0;
    case ParseResult::kVersion: std::printf("vantrel-lab %s\n", VANTREL_VERSION); return 0;
    case ParseResult::kError: return Fail(message, 2);
    case ParseResult::kRun: break;
  }
  if (!options.seedGiven) {
    options.seed = TimeOfDaySeed();
    std::fprintf(stderr, "vantrel-lab: seed %u\n", options.seed);
  }
  if (!StartLabWorld(options, message)) return Fail(message, 1);

  std::FILE* csv = nullptr;
  if (!options.csvPath.empty()) {
    csv = std::fopen(options.csvPath.c_str(), "w");
    if (csv == nullptr) return Fail("--csv: cannot write " + options.csvPath, 1);
    WriteCsvHeader(csv);
    WriteCsvRow(csv, 0);
  }
  const long long ran = RunLabTicks(options, [&](long long t) {
    if (csv != nullptr && t % options.every == 0) WriteCsvRow(csv, t);
  });
  if (csv != nullptr && std::fclose(csv) != 0) return Fail("--csv: cannot write " + options.csvPath, 1);
  if (options.dump) WriteDump(stdout, ran);
  if (!options.pngPath.empty() && !WritePng(options.pngPath, message)) return Fail("--png: " + message, 1);
  return 0;
}
