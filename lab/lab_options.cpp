// The lab tool's flags, checked against the same ranges as the dialog's answers.
#include <charconv>
#include <cstring>

#include "lab/lab.h"
#include "platform/platform.h"

namespace {

bool ParseWhole(const char* text, long long lo, long long hi, long long& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  return *text != '\0' && error == std::errc() && stop == end && value >= lo && value <= hi;
}

struct Range {
  const char* flag;
  long long lo, hi;
  const char* what;
};

class Parser {
 public:
  Parser(int argc, char** argv, std::string& message) : argc_(argc), argv_(argv), message_(message) {}

  bool Done() const { return i_ >= argc_; }
  const char* Flag() { return argv_[i_++]; }

  // The value that follows the flag just read.
  const char* Value(const char* flag) {
    if (i_ < argc_) return argv_[i_++];
    message_ = std::string(flag) + ": needs a value";
    return nullptr;
  }

  template <typename T>
  bool Number(const Range& range, T& out) {
    const char* text = Value(range.flag);
    if (text == nullptr) return false;
    long long v = 0;
    if (!ParseWhole(text, range.lo, range.hi, v)) {
      message_ = std::string(range.flag) + ": \"" + text + "\" is not " + range.what;
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }

 private:
  int argc_;
  char** argv_;
  int i_ = 1;
  std::string& message_;
};

constexpr Range kSeed{"--seed", 0, 4294967295LL, "a whole number 0..4294967295"};
constexpr Range kBugs{"--bugs", 1, 100, "a whole number 1..100"};
constexpr Range kStandard{"--standard", 1, 100, "a whole number 1..100"};
constexpr Range kMultiplier{"--multiplier", 1, 49, "a whole number 1..49"};
constexpr Range kRate{"--rate", 1, 100, "a whole number 1..100 (per cent)"};
constexpr Range kNew{"--new", 1, 100, "a whole number 1..100"};
constexpr Range kTicks{"--ticks", 0, 1000000000000LL, "a whole number 0..1000000000000"};
constexpr Range kEvery{"--every", 1, 1000000000000LL, "a whole number 1..1000000000000"};
constexpr Range kPngEvery{"--png-every", 1, 1000000000000LL, "a whole number 1..1000000000000"};

bool ParseAdapter(Parser& p, LabOptions& options, std::string& message) {
  const char* name = p.Value("--adapter");
  if (name == nullptr) return false;
  if (!AdapterByName(name, options.driver)) {
    message = std::string("--adapter: unknown adapter \"") + name + "\"; accepted: " + AdapterNameList();
    return false;
  }
  options.adapterName = name;
  return true;
}

bool ParseText(Parser& p, const char* flag, std::string& out) {
  const char* text = p.Value(flag);
  if (text == nullptr) return false;
  out = text;
  return true;
}

// --png-every K DIR: the interval, then the directory of the frames.
bool ParseFrames(Parser& p, LabOptions& options, std::string& message) {
  if (!p.Number(kPngEvery, options.pngEvery) || !ParseText(p, "--png-every", options.pngDir)) return false;
  if (options.pngDir.empty()) {
    message = "--png-every: the directory must not be empty";
    return false;
  }
  return true;
}

}  // namespace

const char* LabUsage() {
  return "usage: vantrel-lab [flags]\n"
         "Runs the world headless from a seed and reports on it.\n"
         "\n"
         "  --seed S          random seed 0..4294967295 (default: from the clock, printed on stderr)\n"
         "  --adapter NAME    emulated adapter: cga, mcga, ega, ega64, egamono, ibm8514,\n"
         "                    hercmono, att400, vga, pc3270, none (default vga)\n"
         "  --bugs N          initial number of bugs 1..100 (default 20)\n"
         "  --standard N      replenish standard 1..100 (default 50)\n"
         "  --multiplier N    replenish multiplier 1..49 (default 10)\n"
         "  --rate N          replenish rate in per cent 1..100 (default 50)\n"
         "  --restart         stop when all bugs have died (the program would ask anew)\n"
         "  --new N           bugs created when all have died, 1..100 (default 20)\n"
         "  --ticks T         ticks to run (default 10000)\n"
         "  --dump            print the world's state after the last tick\n"
         "  --csv FILE        write a CSV row of counters, mean genes and mean turn\n"
         "                    probabilities every K ticks\n"
         "  --every K         the CSV interval in ticks (default 100)\n"
         "  --png FILE        write page 0 as a PNG at the end\n"
         "  --png-every K DIR write page 0 as DIR/frame-000000.png at tick 0, then the\n"
         "                    next number every K ticks; DIR and its parents are created\n"
         "  --summary         print one CSV line for the run on stdout at the end\n"
         "  --summary-header  print the summary's header line first; without --summary,\n"
         "                    check the flags, print only the header and run nothing\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "Summary columns: seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks\n"
         "(the flags; new is empty with --restart), ticks_run, extinct, extinct_tick,\n"
         "population,totalFissions,totalDied,currentGeneration,food (at the end),\n"
         "gene1..gene6 (mean genes) and turn0..turn5 (the mean probability of turning\n"
         "by 0..5 places; both empty when no bug is left).\n"
         "extinct is 1 when a tick's death sweep found every bug dead, and extinct_tick\n"
         "is the first such tick (empty when none). With --restart the run stops there;\n"
         "otherwise the sweep refills the world with --new bugs, resets the counters\n"
         "and the run goes on.\n"
         "\n"
         "Exit status: 0 done; 1 the run failed (graphics mode, writing a file); 2 a bad\n"
         "flag, or a --png-every directory that cannot be created.\n";
}

ParseResult ParseLabOptions(int argc, char** argv, LabOptions& options, std::string& message) {
  Parser p(argc, argv, message);
  bool restartGiven = false, newGiven = false;
  while (!p.Done()) {
    const std::string flag = p.Flag();
    bool ok = true;
    if (flag == "--help" || flag == "-h") return ParseResult::kHelp;
    if (flag == "--version") return ParseResult::kVersion;
    if (flag == "--seed") ok = p.Number(kSeed, options.seed), options.seedGiven = true;
    else if (flag == "--adapter") ok = ParseAdapter(p, options, message);
    else if (flag == "--bugs") ok = p.Number(kBugs, options.bugs);
    else if (flag == "--standard") ok = p.Number(kStandard, options.standard);
    else if (flag == "--multiplier") ok = p.Number(kMultiplier, options.multiplier);
    else if (flag == "--rate") ok = p.Number(kRate, options.rate);
    else if (flag == "--restart") options.restart = restartGiven = true;
    else if (flag == "--new") ok = p.Number(kNew, options.newCount), newGiven = true;
    else if (flag == "--ticks") ok = p.Number(kTicks, options.ticks);
    else if (flag == "--dump") options.dump = true;
    else if (flag == "--csv") ok = ParseText(p, "--csv", options.csvPath);
    else if (flag == "--every") ok = p.Number(kEvery, options.every);
    else if (flag == "--png") ok = ParseText(p, "--png", options.pngPath);
    else if (flag == "--png-every") ok = ParseFrames(p, options, message);
    else if (flag == "--summary") options.summary = true;
    else if (flag == "--summary-header") options.summaryHeader = true;
    else {
      message = flag + ": unknown flag; see --help for the accepted flags";
      return ParseResult::kError;
    }
    if (!ok) return ParseResult::kError;
  }
  if (restartGiven && newGiven) {
    message = "--restart and --new: give one or the other";
    return ParseResult::kError;
  }
  return ParseResult::kRun;
}
