// vantrel-lab's entry point.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "lab/stop_condition.h"
#include "lab/stop_signals.h"
#include "lab/terminal_line.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "population/lineage_record.h"
#include "snapshot/snapshot.h"

#ifndef VANTREL_VERSION
#define VANTREL_VERSION "unknown"
#endif

namespace {

// One line naming what is wrong, whatever the user's flags, values and file
// names in it hold: control characters escaped, as the settings show a value.
int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "vantrel-lab: %s\n", ShownValue(message).c_str());
  return code;
}

// The same for a message that shows its values so already (a setting's).
int FailShown(const std::string& message, int code) {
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
// the world's own parameters, and the run says where it left its straight run.
bool ResumeWorld(LabOptions& options, SnapshotRun& run, std::string& message) {
  if (!LoadWorld(options.loadPath, options.branch, run, message) || !CheckTicksFrom(run.tick, options.ticks, message))
    return false;
  options.world = WorldParametersInForce(run.initialBugs);
  options.adapterName = AdapterName(graphDriver);
  return true;
}

// A world that stopped at its extinction has ended, unless new bugs were
// given: it runs no tick. Its summary still counts the ticks asked for from
// its file's tick, as the straight run's counts them from 0.
long long TicksToRun(const LabOptions& options, const SnapshotRun& run) {
  return population == 0 && WorldParametersInForce(run.initialBugs).restart ? 0 : options.ticks;
}

bool StartNewWorld(LabOptions& options, std::string& message) {
  if (!options.seedGiven) {
    options.world.seed = TimeOfDaySeed();
    std::fprintf(stderr, "vantrel-lab: seed %u\n", options.world.seed);
  }
  if (StartWorld(options.world)) return true;
  message = "cannot start graphics mode: " + GraphErrorText();
  return false;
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

// Without a summary to carry it, how --until ended the run is told on stderr.
void TellStop(const LabOptions& options, const RunStop& stop, long long lastTick) {
  if (stop.stopped)
    std::fprintf(stderr, "vantrel-lab: --until %s: held at tick %lld\n", options.until.text.c_str(), stop.tick);
  else
    std::fprintf(stderr, "vantrel-lab: --until %s: did not hold by tick %lld: the run is censored\n",
                 options.until.text.c_str(), lastTick);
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
  if (!CheckKernelSetting(message)) return FailShown(message, 1);
  // The header alone lets a sweep write its CSV's first line and check its flags.
  if (options.summaryHeader && !options.summary)
    return WriteSummaryHeader(stdout, options) ? 0 : FailOutput("--summary-header");
  if (!CheckOutputs(options, message)) return Fail(message, 2);
  KeepRunFiles(options);
  // On before the world starts, so that its first bugs are born into the record.
  if (!options.lineagePath.empty()) ObserveLineage(true, 0);
  SnapshotRun run;  // a new world's: from tick 0, on its straight run
  if (!options.loadPath.empty()) {
    if (!ResumeWorld(options, run, message)) return Fail(message, 2);
  } else if (!StartNewWorld(options, message)) {
    return Fail(message, 1);
  } else {
    run.initialBugs = options.world.bugs;
  }
  // Known only now that the world has its tick: the names the run will give.
  if (!CheckNumberedFilesAreNew(options, run.tick, message)) return Fail(message, 2);

  // From here on a stop signal ends the run in order, at the next whole tick.
  CatchStopSignals();
  const long long start = static_cast<long long>(run.tick), ticks = TicksToRun(options, run);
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
  if (options.saveEvery > 0 && start % options.saveEvery == 0 && !saves.Save(run, message))
    return Fail("--save-every: " + message, 1);
  // --until, looked at every so many ticks of the world: at the start, then along the run.
  RunStop stop;
  const long long checkEvery = options.UntilInterval();
  const auto checkUntil = [&](long long t) {
    if (options.until.Given() && !stop.stopped && t % checkEvery == 0 && StopConditionHolds(options.until))
      stop = {true, t};
    return !stop.stopped;
  };
  const long long toRun = checkUntil(start) ? ticks : 0;
  bool csvFailed = false, lineageFailed = false, framesFailed = false, savesFailed = false;
  // The world files saved along the run are of its record as it stands.
  const auto writeAlong = [&](long long t) {
    if (csv.IsOpen() && t % options.every == 0 && !WriteRow(csv, t, message)) csvFailed = true;
    if (lineageFile.IsOpen() && !csvFailed && !WriteLineage(lineageFile, t, message)) lineageFailed = true;
    if (options.pngEvery > 0 && t % options.pngEvery == 0 && !frames.Write(t / options.pngEvery, message))
      framesFailed = true;
    if (options.saveEvery > 0 && t % options.saveEvery == 0 && !csvFailed && !lineageFailed && !framesFailed &&
        !saves.Save(run, message))
      savesFailed = true;
    const bool goOn = checkUntil(t);
    return goOn && !csvFailed && !lineageFailed && !framesFailed && !savesFailed && StopSignal() == 0;
  };
  // A run that writes nothing along the way runs stretches of ticks in one
  // call each, and looks for a stop signal between them: a tiny world's tick
  // is short enough for a call a tick to show.
  const auto noStop = [] { return StopSignal() == 0; };
  const auto untilStop = [&](long long t) { return checkUntil(t) && StopSignal() == 0; };
  const bool writes = csv.IsOpen() || lineageFile.IsOpen() || options.pngEvery > 0 || options.saveEvery > 0;
  // The progress line on a terminal, looked at between stretches of ticks.
  ProgressLine progress(stderr, !options.quiet, start, toRun);
  const auto look = [&progress](long long t) { return progress.Look(t); };
  const auto started = std::chrono::steady_clock::now();
  // With --until, every stretch ends at a tick it is checked at.
  const auto untilLook = [&](long long t) {
    return std::min(progress.Shown() ? static_cast<long long>(progress.Look(t)) : t + kStretchTicks,
                    (t / checkEvery + 1) * checkEvery);
  };
  if (writes && progress.Shown()) RunLabTicks(run, toRun, writeAlong, look);
  else if (writes) RunLabTicks(run, toRun, writeAlong);
  else if (options.until.Given()) RunLabStretches(run, toRun, untilStop, untilLook);
  else if (progress.Shown()) RunLabStretches(run, toRun, noStop, look);
  else RunLabStretches(run, toRun, noStop);
  const auto ticksRun = static_cast<long long>(run.tick);
  progress.Clear();
  // The tick a --restart world died out at is looked at too, as its CSV's last row.
  if (options.until.Given() && !stop.stopped && population == 0 && StopConditionHolds(options.until))
    stop = {true, ticksRun};
  // A world that died out between two rows, or stopped by --until there, ends
  // its series with a row of the tick it stopped at, so that a chart of it
  // reaches its end.
  if (csv.IsOpen() && !csvFailed && (population == 0 || stop.stopped) && ticksRun != start &&
      ticksRun % options.every != 0 && !WriteRow(csv, ticksRun, message))
    csvFailed = true;
  if (csvFailed || (csv.IsOpen() && !csv.Close(message))) return Fail("--csv: " + message, 1);
  if (lineageFailed || (lineageFile.IsOpen() && !lineageFile.Close(message))) return Fail("--lineage: " + message, 1);
  if (framesFailed) return Fail("--png-every: " + message, 1);
  if (savesFailed) return Fail("--save-every: " + message, 1);
  if (!options.savePath.empty() && !SaveSnapshot(options.savePath, run, message))
    return Fail("--save: " + message, 1);
  if (options.dump && !WriteDump(stdout, ticksRun)) return FailOutput("--dump");
  if (options.counts && !WriteWorkCounts(stdout)) return FailOutput("--counts");
  if (!options.pngPath.empty() && !WritePng(options.pngPath, message)) return Fail("--png: " + message, 1);
  if (options.summary && ((options.summaryHeader && !WriteSummaryHeader(stdout, options)) ||
                          !WriteSummaryLine(stdout, options, start, run, stop)))
    return FailOutput("--summary");
  if (options.until.Given() && !options.summary) TellStop(options, stop, ticksRun);
  // Asked for nothing, a run on a terminal that ended by itself says how it
  // went; into a pipe it stays silent, and Ctrl-C leaves the terminal clean.
  if (AsksForNothing(options) && StopSignal() == 0 && isatty(STDOUT_FILENO)) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (std::printf("%s\n", TerminalLine(start, run, took.count()).c_str()) < 0 || std::fflush(stdout) != 0)
      return FailOutput("the closing line");
  }
  // Stopped by a signal: everything is written, and the status says how it ended.
  return StopSignal() != 0 ? 128 + StopSignal() : 0;
}
