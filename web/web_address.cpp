// The page's address read into the program's settings and its first world:
// which keys a page takes, each key once, and each value by the rule of the
// setting, question or flag it stands for.
#include "web/web_address.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "core/parameters.h"
#include "control/run_driver.h"
#include "control/setting_check.h"
#include "platform/clock.h"
#include "platform/video.h"

namespace {

// The settings, each read from the environment variable the desktop reads it from.
struct Setting {
  const char* key;
  const char* variable;
};
constexpr Setting kSettings[] = {{"seed", "VANTREL_SEED"}, {"adapter", "VANTREL_ADAPTER"}, {"tps", "VANTREL_TPS"}};

// As vantrel-lab's --ticks: a lab run's ticks, and the tick a link's moment is run to.
constexpr long long kMostTicks = 1000000000000LL;

constexpr const char* kPageKeys = "seed, adapter and tps, the answers bugs, standard, multiplier, rate, "
                                  "restart and new, and tick (or ticks, for a lab run)";
constexpr const char* kLabKeys = "seed, adapter, bugs, standard, multiplier, rate, restart, new and ticks";
constexpr const char* kEveryAnswer = "bugs, standard, multiplier, rate, and new or restart=yes";

struct Pair {
  std::string key, value;
};

std::string Named(const std::string& key) { return key + "= in the address"; }

// The world parameter whose lab flag is --key: the dialog's question it answers.
const WorldParameter* Answer(std::string_view key) {
  for (const WorldParameter& p : WorldParameterTable())
    if (key == p.flag + 2) return &p;
  return nullptr;
}

bool IsSetting(std::string_view key) {
  for (const Setting& s : kSettings)
    if (key == s.key) return true;
  return false;
}

bool Taken(std::string_view key, bool lab) {
  if (key == "tps") return !lab;
  if (key == "ticks") return lab;
  if (key == "tick") return !lab;
  return IsSetting(key) || Answer(key) != nullptr;
}

// A key or value as the page wrote it: \\ is a backslash and \0 a NUL; any
// other backslash stands for itself.
std::string HandedOver(const char* argument) {
  std::string text;
  for (const char* c = argument; *c != '\0'; ++c) {
    if (*c == '\\' && (c[1] == '\\' || c[1] == '0')) text += *++c == '0' ? '\0' : '\\';
    else text += *c;
  }
  return text;
}

// The lab's rule for a whole number: the whole value read as one, in range.
bool Whole(const std::string& text, long long lo, long long hi, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && value >= lo && value <= hi;
}

class Reader {
 public:
  Reader(std::string& message, int& exitCode) : message_(message), exitCode_(exitCode) {}

  bool Fail(std::string text, int code) {
    message_ = std::move(text);
    exitCode_ = code;
    return false;
  }

  // Each key known to this kind of page, and given once.
  bool CheckKeys(const std::vector<Pair>& pairs, bool lab, bool file) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string& key = pairs[i].key;
      for (std::size_t j = 0; j < i; ++j)
        if (pairs[j].key == key)
          return Fail("The address names \"" + ShownValue(key) + "\" twice; give each key once.", 2);
      if (file && key != "tps" && key != "seed")
        return Fail("The address names \"" + ShownValue(key) + "\", which a world from a file does not take.", 2);
      if (!Taken(key, lab))
        return Fail("The address names \"" + ShownValue(key) + "\", which " + (lab ? "a lab run (ticks=)" : "this page") +
                        " does not take; it takes " + (lab ? kLabKeys : kPageKeys) + ".",
                    2);
    }
    return true;
  }

  // No value may hold a NUL, which the environment and the desktop's flags
  // could never carry: checked before the settings reach the environment,
  // which would read such a value only up to it.
  bool CheckNoNul(const std::vector<Pair>& pairs, int code) {
    for (const Pair& pair : pairs)
      if (pair.value.find('\0') != std::string::npos)
        return Fail(Named(pair.key) + ": \"" + ShownValue(pair.value) + "\" holds a NUL character (%00)", code);
    return true;
  }

  // The settings through the environment, so that they are read as the desktop reads them.
  bool ApplySettings(const std::vector<Pair>& pairs, int code) {
    for (const Setting& s : kSettings) unsetenv(s.variable);
    for (const Pair& pair : pairs)
      for (const Setting& s : kSettings)
        if (pair.key == s.key) setenv(s.variable, pair.value.c_str(), 1);
    std::string said;
    if (ReadSettings(said)) return true;
    for (const Setting& s : kSettings) {
      const std::string variable = s.variable;
      if (said.compare(0, variable.size(), variable) == 0) said = Named(s.key) + said.substr(variable.size());
    }
    return Fail(said, code);
  }

  bool Number(const Pair& pair, long long lo, long long hi, const std::string& unit, long long& value, int code) {
    if (Whole(pair.value, lo, hi, value)) return true;
    return Fail(Named(pair.key) + ": \"" + ShownValue(pair.value) + "\" is not a whole number " + std::to_string(lo) +
                    ".." + std::to_string(hi) + unit,
                code);
  }

  // An answer into the world; a bare restart= says yes, as a bare --restart does.
  bool TakeAnswer(const Pair& pair, const WorldParameter& p, WorldParameters& world, int code) {
    if (p.yesNo) {
      if (pair.value.empty() || pair.value == "yes") world.restart = true;
      else if (pair.value == "no") world.restart = false;
      else return Fail(Named(pair.key) + ": \"" + ShownValue(pair.value) + "\" is neither yes nor no", code);
      return true;
    }
    long long value = 0;
    if (!Number(pair, p.lo, p.hi, p.unit, value, code)) return false;
    world.*p.number = static_cast<std::int16_t>(value);
    return true;
  }

 private:
  std::string& message_;
  int& exitCode_;
};

// The answers the address left out, for its message; empty when it gave all.
std::string MissingAnswers(const std::vector<Pair>& pairs, const WorldParameters& world) {
  std::string missing;
  for (const WorldParameter& p : WorldParameterTable()) {
    if (p.yesNo || (p.number == &WorldParameters::newCount && world.restart)) continue;
    bool given = false;
    for (const Pair& pair : pairs) given |= Answer(pair.key) == &p;
    if (!given) missing += std::string(missing.empty() ? "" : ", ") + (p.flag + 2) + "=";
  }
  return missing;
}

// What a lab run of the address would be: vantrel-lab's options, from the
// settings already applied.
void MakeLab(const WorldParameters& world, long long ticks, LabOptions& lab) {
  lab.world = world;
  lab.world.adapter = adapterSetting;
  lab.adapterName = AdapterName(adapterSetting);
  lab.seedGiven = seedIsFixed;
  lab.world.seed = seedIsFixed ? fixedSeed : 0;
  lab.ticks = ticks;
  lab.dump = true;
}

}  // namespace

bool ReadWebStart(int argc, char** argv, WebStart& start, std::string& message, int& exitCode) {
  int first = 1;
  if (argc >= 3 && std::string_view(argv[1]) == "--load") {
    start.kind = WebStart::Kind::kFile;
    start.loadPath = argv[2];
    first = 3;
  }
  Reader reader(message, exitCode);
  if ((argc - first) % 2 != 0) return reader.Fail("the page gave the program a key without a value", 2);
  std::vector<Pair> pairs;
  for (int i = first; i < argc; i += 2) pairs.push_back({HandedOver(argv[i]), HandedOver(argv[i + 1])});
  bool lab = false;
  for (const Pair& pair : pairs) lab |= start.kind != WebStart::Kind::kFile && pair.key == "ticks";
  const int code = lab ? 2 : 1;
  if (!reader.CheckKeys(pairs, lab, start.kind == WebStart::Kind::kFile) || !reader.CheckNoNul(pairs, code) ||
      !reader.ApplySettings(pairs, code))
    return false;

  WorldParameters world = DefaultWorldParameters();
  bool answered = false, newGiven = false, tickGiven = false;
  long long ticks = 0;
  for (const Pair& pair : pairs) {
    if (const WorldParameter* p = Answer(pair.key)) {
      if (!reader.TakeAnswer(pair, *p, world, code)) return false;
      answered = true;
      newGiven |= p->number == &WorldParameters::newCount;
    } else if (pair.key == "ticks" || pair.key == "tick") {
      if (!reader.Number(pair, 0, kMostTicks, "", ticks, code)) return false;
      tickGiven = true;
    }
  }
  if (world.restart && newGiven)
    return reader.Fail("restart= and new= in the address: give one or the other (a world that restarts "
                       "makes no new bugs)",
                       2);
  if (lab) {
    start.kind = WebStart::Kind::kLab;
    MakeLab(world, ticks, start.lab);
    return true;
  }
  if (start.kind == WebStart::Kind::kFile || (!answered && !tickGiven)) return true;
  if (!answered) return reader.Fail(std::string("tick= in the address: a moment needs the world's answers too (") +
                                        kEveryAnswer + ")",
                                    2);
  if (const std::string missing = MissingAnswers(pairs, world); !missing.empty())
    return reader.Fail("The address gives some of the answers but not " + missing + "; give every answer (" +
                           kEveryAnswer + "), or none to be asked them.",
                       2);
  start.kind = WebStart::Kind::kAnswers;
  world.adapter = adapterSetting;
  world.seed = seedIsFixed ? fixedSeed : TimeOfDaySeed();
  start.world = world;
  start.tick = ticks;
  return true;
}
