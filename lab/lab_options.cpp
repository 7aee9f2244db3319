// The lab tool's flags. The world's parameters come from the same table as the
// dialog's questions, so both accept the same ranges.
#include "lab/lab_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "core/parameters.h"
#include "platform/video.h"

namespace {

// Succeeds only if the whole text is one number: "12x" stops short of end, "+5" and " 5" are
// refused by from_chars, which takes neither a plus sign nor leading blanks, and a number too big
// for long long comes back as an error. value may already be overwritten when the range test
// fails, so callers use it only on true.
bool ParseWhole(const char* text, long long lo, long long hi, long long& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  return *text != '\0' && error == std::errc() && stop == end && value >= lo && value <= hi;
}

// The lab's own numeric flags, beside the world's parameters.
struct Range {
  const char* flag;
  // Both ends are accepted values.
  long long lo, hi;
};

// The upper end is the largest unsigned 32-bit number, so the seed survives the cast in Number
// unchanged.
constexpr Range kSeed{"--seed", 0, 4294967295LL};
constexpr Range kTicks{"--ticks", 0, 1000000000000LL};
// The intervals start at 1 because the run takes the tick modulo them, and a 0 would divide by
// zero. For the numbered series, 0 is also how the run knows that none was asked for.
constexpr Range kEvery{"--every", 1, 1000000000000LL};
constexpr Range kPngEvery{"--png-every", 1, 1000000000000LL};
constexpr Range kSaveEvery{"--save-every", 1, 1000000000000LL};
constexpr Range kUntilEvery{"--until-every", 1, 1000000000000LL};
// A new world's run always ends within what a world counts; a loaded one's is
// checked against the tick it starts from.
static_assert(static_cast<std::uint64_t>(kTicks.hi) <= kLastWorldTick);

// A cursor over argv that moves forward only: Flag takes the next word, and Value or Number takes
// the words that belong to it. Errors go straight into the caller's message, so a false or null
// result needs no further text from the caller.
class Parser {
 public:
  Parser(int argc, char** argv, std::string& message) : argc_(argc), argv_(argv), message_(message) {}

  bool Done() const { return i_ >= argc_; }
  // Has no bounds check of its own, so Done must have returned false just before.
  const char* Flag() { return argv_[i_++]; }

  // The value that follows the flag just read.
  const char* Value(const char* flag) {
    // The next word is taken whatever it looks like: in "--csv --dump" the file is named --dump,
    // and no dump is asked for.
    if (i_ < argc_) return argv_[i_++];
    message_ = std::string(flag) + ": needs a value";
    return nullptr;
  }

  // out is written only on success, so a refused value leaves the default in place. unit is joined
  // directly to the upper bound in the message and must bring its own space. With "--every 0" the
  // message reads: --every: "0" is not a whole number 1..1000000000000.
  template <typename T>
  bool Number(const char* flag, long long lo, long long hi, const std::string& unit, T& out) {
    const char* text = Value(flag);
    if (text == nullptr) return false;
    long long v = 0;
    if (!ParseWhole(text, lo, hi, v)) {
      message_ = std::string(flag) + ": \"" + text + "\" is not a whole number " + std::to_string(lo) + ".." +
                 std::to_string(hi) + unit;
      return false;
    }
    // The range was checked in long long first, so the cast loses nothing as long as lo and hi
    // both fit T.
    out = static_cast<T>(v);
    return true;
  }

  template <typename T>
  bool Number(const Range& range, T& out) {
    return Number(range.flag, range.lo, range.hi, "", out);
  }

  // p.number is a pointer to member, so the table's entry itself picks the field of world that is
  // written. Only for entries that take a value; a yes/no one is set by ParseLabOptions.
  bool Parameter(const WorldParameter& p, WorldParameters& world) {
    return Number(p.flag, p.lo, p.hi, p.unit, world.*p.number);
  }

 private:
  int argc_;
  char** argv_;
  // Starts past argv[0], the program's name.
  int i_ = 1;
  // A reference to the string given to ParseLabOptions, the same one the helpers below receive, so
  // there is one message whichever of them fails.
  std::string& message_;
};

// Null is no error here: it sends ParseLabOptions on to the lab's own flags.
const WorldParameter* FindParameter(const std::string& flag) {
  for (const WorldParameter& p : WorldParameterTable())
    if (flag == p.flag) return &p;
  return nullptr;
}

// The adapter's number goes to the world and its name to the options for reports; the name is
// stored only once AdapterByName has accepted it.
bool ParseAdapter(Parser& p, LabOptions& options, std::string& message) {
  const char* name = p.Value("--adapter");
  if (name == nullptr) return false;
  if (!AdapterByName(name, options.world.adapter)) {
    message = std::string("--adapter: unknown adapter \"") + name + "\"; accepted: " + AdapterNameList();
    return false;
  }
  options.adapterName = name;
  return true;
}

// Lets an empty text through; callers for which it has no meaning refuse it themselves.
bool ParseText(Parser& p, const char* flag, std::string& out) {
  const char* text = p.Value(flag);
  if (text == nullptr) return false;
  out = text;
  return true;
}

// An empty path means "not asked for" in the rest of the run, so --csv "" would otherwise write
// nothing and say nothing.
bool ParseFileName(Parser& p, const char* flag, std::string& out, std::string& message) {
  if (!ParseText(p, flag, out)) return false;
  if (!out.empty()) return true;
  message = std::string(flag) + ": the file name must not be empty";
  return false;
}

// --png-every K DIR and --save-every K DIR: the interval, then the directory.
bool ParseSeries(Parser& p, const Range& range, long long& every, std::string& dir, std::string& message) {
  // The || keeps the order of the words: K is read first, and DIR only if K was good. A lone
  // "--png-every 5" therefore fails with "needs a value".
  if (!p.Number(range, every) || !ParseText(p, range.flag, dir)) return false;
  if (!dir.empty()) return true;
  message = std::string(range.flag) + ": the directory must not be empty";
  return false;
}

// A loaded world keeps what its file fixes; the replenishment flags branch it.
void NoteBranch(const WorldParameter& parameter, const WorldParameters& world, SnapshotBranch& branch) {
  // Must run after the value is stored in world, since it copies from there. It notes the setting
  // whether or not --load was seen, because --load may still follow. --bugs matches no case and
  // leaves the branch alone; CheckLoad refuses it beside --load.
  if (parameter.yesNo) branch.restart = true;
  else if (parameter.number == &WorldParameters::standard) branch.standard = world.standard;
  else if (parameter.number == &WorldParameters::multiplier) branch.multiplier = world.multiplier;
  else if (parameter.number == &WorldParameters::rate) branch.rate = world.rate;
  else if (parameter.number == &WorldParameters::newCount) branch.newCount = world.newCount;
}

bool ParseUntil(Parser& p, LabOptions& options, std::string& message) {
  const char* text = p.Value("--until");
  return text != nullptr && ParseStopCondition(text, options.until, message);
}

// Run after all flags are read, as they may come in any order. Only one offender is named, in the
// order seed, adapter, bugs: "--load w --bugs 5 --seed 3" complains of the seed.
bool CheckLoad(const LabOptions& options, bool bugsGiven, bool adapterGiven, std::string& message) {
  const char* fixed = options.seedGiven ? "seed" : adapterGiven ? "adapter" : bugsGiven ? "bugs" : nullptr;
  if (options.loadPath.empty() || fixed == nullptr) return true;
  message = std::string("--") + fixed + ": the world file fixes the " + fixed + "; leave it out with --load";
  return false;
}

// "  --bugs N          initial number of bugs" and, below it, "1..100 (default 20)".
std::string UsageLines(const WorldParameter& p) {
  // The width of the flag column, which the hand-written lines in MakeUsage share.
  const std::string indent(20, ' ');
  std::string line = std::string("  ") + p.flag + (p.yesNo ? "" : " N");
  // Pads "  --bugs N", 10 characters, with 10 spaces. resize would also cut a longer text, so a
  // flag with its " N" has to fit the column.
  line.resize(indent.size(), ' ');
  line += std::string(p.meaning) + "\n";
  // A yes/no parameter has neither a range nor a default to show.
  if (!p.yesNo)
    line += indent + std::to_string(p.lo) + ".." + std::to_string(p.hi) + p.unit + " (default " +
            std::to_string(p.labDefault) + ")\n";
  return line;
}

// The world's parameters are listed from their table, so a change there shows up here by itself.
// The lab's own flags are plain text, to be kept in step by hand with the ranges above and the
// chain in ParseLabOptions.
std::string MakeUsage() {
  std::string usage =
      "usage: vantrel-lab [flags]\n"
      "Runs the world headless from a seed and reports on it.\n"
      "\n"
      "  --seed S          random seed 0..4294967295 (default: from the clock, printed on stderr)\n"
      "  --adapter NAME    emulated adapter: cga, mcga, ega, ega64, egamono, ibm8514,\n"
      "                    hercmono, att400, vga, pc3270, none (default vga)\n";
  for (const WorldParameter& p : WorldParameterTable()) usage += UsageLines(p);
  usage +=
      "  --ticks T         ticks to run (default 10000)\n"
      "  --dump            print the world's state after the last tick\n"
      "  --csv FILE        write a CSV row of counters, mean genes and mean turn\n"
      "                    probabilities every K ticks (columns tick, population,\n"
      "                    totalFissions, totalDied, currentGeneration, extinctions,\n"
      "                    food, gene1..gene6, turn0..turn5; means empty when no bug\n"
      "                    is alive), and at the tick a --restart world dies out;\n"
      "                    every row is written whole\n"
      "  --every K         the CSV interval in ticks (default 100)\n"
      "  --png FILE        write page 0 as a PNG at the end\n"
      "  --png-every K DIR write page 0 as DIR/frame-000000.png at tick 0, then the\n"
      "                    next number every K ticks; DIR and its parents are created\n"
      "                    (numbered files are new files: a run that would come to a\n"
      "                    name already in DIR is refused before it starts)\n"
      "  --lineage FILE    write every birth, gene change and death of the run's bugs\n"
      "                    as a CSV row (columns tick, event, number, parent,\n"
      "                    gene1..gene6, changed, delta; see vantrel-lab(6)); rows\n"
      "                    are written whole\n"
      "  --summary         print one CSV line for the run on stdout at the end\n"
      "  --summary-header  print the summary's header line first; without --summary,\n"
      "                    check the flags, print only the header and run nothing\n"
      "  --load FILE       start from the world saved in FILE: --ticks counts the ticks\n"
      "                    added, up to tick " + std::to_string(kLastWorldTick) + " in all, and --standard,\n"
      "                    --multiplier, --rate, --restart and --new branch it (the\n"
      "                    file fixes --adapter, --bugs, --seed)\n"
      "  --save FILE       write the world to FILE after the last tick, also when the\n"
      "                    run is stopped by SIGINT or SIGTERM\n"
      "  --save-every K DIR\n"
      "                    write the world as DIR/tick-000000000000.world at tick 0,\n"
      "                    then every K ticks; DIR and its parents are created, and\n"
      "                    its numbered files are new files as with --png-every\n"
      "  --until COND      end the run at the first tick checked (every --every ticks)\n"
      "                    where COND holds: extinct (a death sweep found every bug\n"
      "                    dead), population<=N, population>=N, turn0>=P (the mean\n"
      "                    probability of going ahead, 0..1) or generation>=N; the\n"
      "                    summary gains stopped (1, or 0 for a run that reached\n"
      "                    --ticks first: censored) and stop_tick\n"
      "  --until-every K   check --until every K ticks instead (1: every tick)\n"
      "  --quiet           no progress line (shown on standard error while the run\n"
      "                    lasts, when that is a terminal)\n"
      "  --help            show this text\n"
      "  --version         show the version\n"
      "\n"
      "Summary columns: seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks\n"
      "(the flags; new is empty with --restart), ticks_run, extinct, extinct_tick,\n"
      "extinctions, population,totalFissions,totalDied,currentGeneration,food (at the\n"
      "end), gene1..gene6 (mean genes) and turn0..turn5 (the mean probability of\n"
      "turning by 0..5 places; both empty when no bug is left); with --until, then\n"
      "stopped and stop_tick (empty for a censored run).\n"
      "extinct is 1 when a tick's death sweep found every bug dead, extinct_tick is\n"
      "the first such tick (empty when none) and extinctions counts them. With\n"
      "--restart the run stops there; otherwise the sweep refills the world with\n"
      "--new bugs, resets the counters and the run goes on.\n"
      "With --load the columns are the world's: its file's settings as branched, and\n"
      "ticks, ticks_run and extinct_tick count from the tick it was started at, so a\n"
      "resumed run's line is the line of the straight run.\n"
      "\n"
      "Each flag is given at most once.\n"
      "\n"
      "Exit status: 0 done; 1 the run failed (graphics mode; a bad VANTREL_CPU;\n"
      "writing a file or standard output, which ends the run with one line naming\n"
      "it); 2 a bad flag, an output that cannot be written (a numbered file's name\n"
      "taken too), or a bad --load file; 130 or 143 stopped by SIGINT or SIGTERM\n"
      "after a whole tick, with every output written.\n";
  return usage;
}

}  // namespace

// Built at the first call and kept until the program ends, so the reference and its c_str() stay
// valid for the caller.
const std::string& LabUsage() {
  static const std::string usage = MakeUsage();
  return usage;
}

// Subtracts instead of adding, so that no sum can wrap; the first test keeps the subtraction from
// going below zero. From 10 ticks before the last, 10 more pass and 11 fail. A negative ticks
// would turn into a huge unsigned number and be refused.
bool CheckTicksFrom(std::uint64_t tick, long long ticks, std::string& message) {
  if (tick <= kLastWorldTick && static_cast<std::uint64_t>(ticks) <= kLastWorldTick - tick) return true;
  message = "--ticks: " + std::to_string(ticks) + " more would take the world from tick " + std::to_string(tick) +
            " past tick " + std::to_string(kLastWorldTick) + ", the last a world counts to";
  return false;
}

// Reads left to right and stops at the first error, then checks the rules between flags. options
// is filled as it goes, so after kError it may be half set and is not to be used.
ParseResult ParseLabOptions(int argc, char** argv, LabOptions& options, std::string& message) {
  Parser p(argc, argv, message);
  // Which flags were typed, apart from their values: a default must not count as a conflict, and
  // the conflicts can be judged only after the last flag.
  bool restartGiven = false, newGiven = false, bugsGiven = false, adapterGiven = false;
  std::vector<std::string> given;
  while (!p.Done()) {
    const std::string flag = p.Flag();
    bool ok = true;
    // Answered at once, with nothing after it read: "--help --bogus" shows the help, while
    // "--bogus --help" is an error.
    if (flag == "--help" || flag == "-h") return ParseResult::kHelp;
    if (flag == "--version") return ParseResult::kVersion;
    // Which of two values was meant cannot be known, so neither is taken.
    if (std::find(given.begin(), given.end(), flag) != given.end()) {
      message = flag + ": given twice; give each flag once";
      return ParseResult::kError;
    }
    // Holds flags only, never their values, so one file name given to two flags is not taken for a
    // repeat.
    given.push_back(flag);
    if (const WorldParameter* parameter = FindParameter(flag)) {
      // Takes no value: being present is the yes, and the next word is read as a flag.
      if (parameter->yesNo) options.world.restart = restartGiven = true;
      else ok = p.Parameter(*parameter, options.world);
      // |= because later parameters pass here too, and a plain assignment would clear what an
      // earlier one set.
      newGiven |= parameter->number == &WorldParameters::newCount;
      bugsGiven |= parameter->number == &WorldParameters::bugs;
      NoteBranch(*parameter, options.world, options.branch);
    } else if (flag == "--seed") {
      // seedGiven is what stops the clock from choosing, so --seed 0 is a seed like the others.
      ok = p.Number(kSeed, options.world.seed), options.seedGiven = true;
    } else if (flag == "--adapter") ok = ParseAdapter(p, options, message), adapterGiven = true;
    else if (flag == "--ticks") ok = p.Number(kTicks, options.ticks);
    else if (flag == "--dump") options.dump = true;
    else if (flag == "--csv") ok = ParseFileName(p, "--csv", options.csvPath, message);
    else if (flag == "--every") ok = p.Number(kEvery, options.every);
    else if (flag == "--png") ok = ParseFileName(p, "--png", options.pngPath, message);
    else if (flag == "--png-every") ok = ParseSeries(p, kPngEvery, options.pngEvery, options.pngDir, message);
    else if (flag == "--lineage") ok = ParseFileName(p, "--lineage", options.lineagePath, message);
    else if (flag == "--summary") options.summary = true;
    else if (flag == "--summary-header") options.summaryHeader = true;
    else if (flag == "--load") ok = ParseFileName(p, "--load", options.loadPath, message);
    else if (flag == "--save") ok = ParseFileName(p, "--save", options.savePath, message);
    else if (flag == "--save-every") ok = ParseSeries(p, kSaveEvery, options.saveEvery, options.saveDir, message);
    else if (flag == "--quiet") options.quiet = true;
    else if (flag == "--until") ok = ParseUntil(p, options, message);
    else if (flag == "--until-every") ok = p.Number(kUntilEvery, options.untilEvery);
    else if (flag == "--counts") options.counts = true;
    else {
      // A stray value ends up here too: "--dump 5" reports 5 as an unknown flag.
      message = flag + ": unknown flag; see --help for the accepted flags";
      return ParseResult::kError;
    }
    // The helper that failed has already written the message.
    if (!ok) return ParseResult::kError;
  }
  // With --restart the run ends at an extinction, so there is no refill for --new to size.
  if (restartGiven && newGiven) {
    message = "--restart and --new: give one or the other";
    return ParseResult::kError;
  }
  if (!CheckLoad(options, bugsGiven, adapterGiven, message)) return ParseResult::kError;
  // An interval that was given is at least 1, so above 0 means the flag was typed.
  if (options.untilEvery > 0 && !options.until.Given()) {
    message = "--until-every: only with --until";
    return ParseResult::kError;
  }
  return ParseResult::kRun;
}
