// vantrel-lab's entry point.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/globals.h"
#include "control/setting_check.h"
#include "control/world.h"
#include "lab/lab_options.h"
#include "lab/lab_report.h"
#include "lab/lab_run.h"
#include "lab/lineage_file.h"
#include "lab/path_clash.h"
#include "lab/png_writer.h"
#include "lab/progress_line.h"
#include "lab/row_file.h"
#include "lab/save_series.h"
#include "lab/stop_signals.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "population/lineage_record.h"
#include "snapshot/snapshot.h"

#ifndef VANTREL_VERSION
#define VANTREL_VERSION "unknown"
#endif

namespace {

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "vantrel-lab: %s\n", message.c_str());
  return code;
}

// Standard output that did not take all of a report: errno says why.
int FailOutput(const char* flag) {
  return Fail(std::string(flag) + ": cannot write standard output: " + std::strerror(errno), 1);
}

// Every output is checked before the world starts, so a long run never ends
// in a file it cannot write; and no output may overwrite the input or another
// output, which is checked first, before a directory is made.
bool CheckOutputs(const LabOptions& options, std::string& message) {
  if (!CheckNoPathClash(options, message)) return false;
  if (!options.csvPath.empty() && !CanWriteFile(options.csvPath, FileWrite::kInPlace, message)) {
    message = "--csv: " + message;
    return false;
  }
  if (!options.lineagePath.empty() && !CanWriteFile(options.lineagePath, FileWrite::kInPlace, message)) {
    message = "--lineage: " + message;
    return false;
  }
  if (!options.pngPath.empty() && !CanWriteFile(options.pngPath, FileWrite::kReplace, message)) {
    message = "--png: " + message;
    return false;
  }
  if (options.pngEvery > 0 && !MakeFrameDirectory(options.pngDir, message)) {
    message = "--png-every: " + message;
    return false;
  }
  if (!options.savePath.empty() && !CanWriteFile(options.savePath, FileWrite::kReplace, message)) {
    message = "--save: " + message;
    return false;
  }
  if (options.saveEvery > 0 && !MakeFrameDirectory(options.saveDir, message)) {
    message = "--save-every: " + message;
    return false;
  }
  return true;
}

// Whatever their names, the run's own files are never taken for temporary
// files that a killed writer left.
void KeepRunFiles(const LabOptions& options) {
  for (const std::string* path :
       {&options.loadPath, &options.csvPath, &options.lineagePath, &options.pngPath, &options.savePath})
    if (!path->empty()) KeepFromCleanup(*path);
}

// A world from its file, with the branch's settings; the options then report
// the world's own parameters, and origin says where it left its straight run.
bool ResumeWorld(LabOptions& options, LabRun& from, SnapshotOrigin& origin, std::string& message) {
  SnapshotRun saved;
  if (!LoadWorld(options.loadPath, options.branch, saved, message) ||
      !CheckTicksFrom(saved.tick, options.ticks, message))
    return false;
  options.world = WorldParametersInForce(saved.initialBugs);
  options.adapterName = AdapterName(graphDriver);
  from.ticksRun = static_cast<long long>(saved.tick);
  from.firstExtinctionTick = static_cast<long long>(saved.firstExtinctionTick);
  origin = saved.origin;
  return true;
}

// A world that stopped at its extinction has ended, unless new bugs were
// given: it runs no tick. Its summary still counts the ticks asked for from
// its file's tick, as the straight run's counts them from 0.
long long TicksToRun(const LabOptions& options) { return population == 0 && restartIfAllDie ? 0 : options.ticks; }

bool StartNewWorld(LabOptions& options, std::string& message) {
  if (!options.seedGiven) {
    options.world.seed = TimeOfDaySeed();
    std::fprintf(stderr, "vantrel-lab: seed %u\n", options.world.seed);
  }
  if (StartWorld(options.world)) return true;
  message = "cannot start graphics mode: " + GraphErrorText();
  return false;
}

SnapshotRun SnapshotOf(const LabOptions& options, const SnapshotOrigin& origin, long long tick,
                       long long firstExtinctionTick) {
  return {options.world.bugs, static_cast<std::uint64_t>(tick), static_cast<std::uint64_t>(firstExtinctionTick),
          origin};
}

// The rows of the tick just run, or of the lineage's start; the record goes on
// to the next tick.
bool WriteLineage(LineageFile& file, long long tick, std::string& message) {
  const bool written = file.Append(LineageLog(), LineageLogCount(), message);
  LineageTickDone(tick);
  if (written && LineageEventsLost() > 0) message = "the lineage's log overflowed; the file is not whole";
  return written && LineageEventsLost() == 0;
}

// Every row goes out whole; the run stops at the first that cannot.
bool WriteRow(RowFile& csv, long long tick, std::string& message) {
  char row[kCsvRowCapacity];
  return csv.Append(row, FormatCsvRow(tick, row), message);
}

}  // namespace

int main(int argc, char** argv) {
  // Beyond a file-size limit a write fails and says so, rather than the signal ending the run unheard.
  std::signal(SIGXFSZ, SIG_IGN);
  LabOptions options;
  std::string message;
  switch (ParseLabOptions(argc, argv, options, message)) {
    case ParseResult::kHelp:
      // A text longer than the stream's buffer fails in fputs already, and the flush then has nothing left to fail on.
      return std::fputs(LabUsage().c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : FailOutput("--help");
    case ParseResult::kVersion:
      std::printf("vantrel-lab %s\n", VANTREL_VERSION);
      return std::fflush(stdout) == 0 ? 0 : FailOutput("--version");
    case ParseResult::kError: return Fail(message, 2);
    case ParseResult::kRun: break;
  }
  // A typing error must not go unseen; said and ended as vantrel says and ends it.
  if (!CheckKernelSetting(message)) return Fail(message, 1);
  // The header alone lets a sweep write its CSV's first line and check its flags.
  if (options.summaryHeader && !options.summary)
    return WriteSummaryHeader(stdout) ? 0 : FailOutput("--summary-header");
  if (!CheckOutputs(options, message)) return Fail(message, 2);
  KeepRunFiles(options);
  // On before the world starts, so that its first bugs are born into the record.
  if (!options.lineagePath.empty()) ObserveLineage(true, 0);
  LabRun from;
  SnapshotOrigin origin;  // a new world's: its straight run
  if (!options.loadPath.empty()) {
    if (!ResumeWorld(options, from, origin, message)) return Fail(message, 2);
  } else if (!StartNewWorld(options, message)) {
    return Fail(message, 1);
  }
  // Known only now that the world has its tick: the names the run will give.
  if (!CheckNumberedFilesAreNew(options, static_cast<std::uint64_t>(from.ticksRun), message)) return Fail(message, 2);

  // From here on a stop signal ends the run in order, at the next whole tick.
  CatchStopSignals();
  const long long start = from.ticksRun, ticks = TicksToRun(options);
  RowFile csv;
  if (!options.csvPath.empty()) {
    const char* header = CsvHeader();
    if (!csv.Open(options.csvPath, message) || !csv.Append(header, std::strlen(header), message) ||
        !WriteRow(csv, start, message))
      return Fail("--csv: " + message, 1);
  }
  LineageFile lineageFile;
  if (!options.lineagePath.empty() &&
      (!lineageFile.Open(options.lineagePath, message) || !WriteLineage(lineageFile, start, message)))
    return Fail("--lineage: " + message, 1);
  FrameWriter frames(options.pngDir);
  if (options.pngEvery > 0 && start % options.pngEvery == 0 && !frames.Write(start / options.pngEvery, message))
    return Fail("--png-every: " + message, 1);
  SaveSeries saves(options.saveDir);
  if (options.saveEvery > 0 && start % options.saveEvery == 0 &&
      !saves.Save(SnapshotOf(options, origin, start, from.firstExtinctionTick), message))
    return Fail("--save-every: " + message, 1);
  bool csvFailed = false, lineageFailed = false, framesFailed = false, savesFailed = false;
  // The first extinction as the run goes, for the world files saved along it.
  const std::int64_t extinctionsBefore = extinctions;
  long long firstExtinction = from.firstExtinctionTick;
  const auto writeAlong = [&](long long t) {
    if (firstExtinction == 0 && extinctions != extinctionsBefore) firstExtinction = t;
    if (csv.IsOpen() && t % options.every == 0 && !WriteRow(csv, t, message)) csvFailed = true;
    if (lineageFile.IsOpen() && !csvFailed && !WriteLineage(lineageFile, t, message)) lineageFailed = true;
    if (options.pngEvery > 0 && t % options.pngEvery == 0 && !frames.Write(t / options.pngEvery, message))
      framesFailed = true;
    if (options.saveEvery > 0 && t % options.saveEvery == 0 && !csvFailed && !lineageFailed && !framesFailed &&
        !saves.Save(SnapshotOf(options, origin, t, firstExtinction), message))
      savesFailed = true;
    return !csvFailed && !lineageFailed && !framesFailed && !savesFailed && StopSignal() == 0;
  };
  // A run that writes nothing along the way runs stretches of ticks in one
  // call each, and looks for a stop signal between them: a tiny world's tick
  // is short enough for a call a tick to show.
  const auto noStop = [] { return StopSignal() == 0; };
  const bool writes = csv.IsOpen() || lineageFile.IsOpen() || options.pngEvery > 0 || options.saveEvery > 0;
  // The progress line on a terminal, looked at between stretches of ticks.
  ProgressLine progress(stderr, !options.quiet, start, ticks);
  const auto look = [&progress](long long t) { return progress.Look(t); };
  const auto run = [&] {
    if (writes)
      return progress.Shown() ? RunLabTicks(from, ticks, writeAlong, look) : RunLabTicks(from, ticks, writeAlong);
    return progress.Shown() ? RunLabStretches(from, ticks, noStop, look) : RunLabStretches(from, ticks, noStop);
  }();
  progress.Clear();
  // A world that died out between two rows ends its series with a row of the
  // tick it stopped at, so that a chart of it reaches its end.
  if (csv.IsOpen() && !csvFailed && population == 0 && run.ticksRun != start && run.ticksRun % options.every != 0 &&
      !WriteRow(csv, run.ticksRun, message))
    csvFailed = true;
  if (csvFailed || (csv.IsOpen() && !csv.Close(message))) return Fail("--csv: " + message, 1);
  if (lineageFailed || (lineageFile.IsOpen() && !lineageFile.Close(message))) return Fail("--lineage: " + message, 1);
  if (framesFailed) return Fail("--png-every: " + message, 1);
  if (savesFailed) return Fail("--save-every: " + message, 1);
  if (!options.savePath.empty() &&
      !SaveSnapshot(options.savePath, SnapshotOf(options, origin, run.ticksRun, run.firstExtinctionTick), message))
    return Fail("--save: " + message, 1);
  if (options.dump && !WriteDump(stdout, run.ticksRun)) return FailOutput("--dump");
  if (options.counts && !WriteWorkCounts(stdout)) return FailOutput("--counts");
  if (!options.pngPath.empty() && !WritePng(options.pngPath, message)) return Fail("--png: " + message, 1);
  if (options.summary && ((options.summaryHeader && !WriteSummaryHeader(stdout)) ||
                          !WriteSummaryLine(stdout, options, run)))
    return FailOutput("--summary");
  // Stopped by a signal: everything is written, and the status says how it ended.
  return StopSignal() != 0 ? 128 + StopSignal() : 0;
}
