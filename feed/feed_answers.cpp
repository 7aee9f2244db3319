// The New world form's fields: the parameter table's questions and ranges,
// the seed after them, and the answers as typed checked by the same table.
#include <cstdio>
#include <string>

#include "core/parameters.h"
#include "core/world_parameters.h"
#include "feed/feed_local.h"
#include "feed/panel_feed.h"

namespace {

constexpr std::int64_t kLastSeed = 4294967295;  // as VANTREL_SEED and the address take it
constexpr int kSeed = kFormFields - 1;

struct Fields {
  FeedParameters table;
  std::string names[kFormFields], accepted[kFormFields];
};

// Made once from the table, which the dialog and the lab's flags are made from.
const Fields& Made() {
  static const Fields fields = [] {
    Fields f;
    int k = 0;
    for (const WorldParameter& row : WorldParameterTable()) {
      std::string name = row.question;
      while (!name.empty() && (name.back() == ' ' || name.back() == ':' || name.back() == '?')) name.pop_back();
      f.names[k] = name;
      f.accepted[k] = row.yesNo ? "yes or no" : AcceptedText(row);
      ++k;
    }
    f.names[kSeed] = "Seed";
    f.accepted[kSeed] = "a whole number 0.." + std::to_string(kLastSeed);
    k = 0;
    for (const WorldParameter& row : WorldParameterTable()) {
      f.table.fields[k] = {f.names[k].c_str(), row.yesNo, row.lo, row.hi, f.accepted[k].c_str()};
      ++k;
    }
    f.table.fields[kSeed] = {f.names[kSeed].c_str(), false, 0, kLastSeed, f.accepted[kSeed].c_str()};
    f.table.count = kFormFields;
    return f;
  }();
  return fields;
}

}  // namespace

const FeedParameters& FeedFormFields() { return Made().table; }

FeedAnswers FeedAnswersInForce() {
  const WorldParameters w = WorldParametersInForce(feed::initialBugs);
  FeedAnswers a;
  int k = 0;
  for (const WorldParameter& row : WorldParameterTable()) {
    a.values[k++] = row.number != nullptr ? w.*row.number : w.restart ? 1 : 0;
  }
  a.values[kSeed] = w.seed;
  return a;
}

namespace feed {

// A restart leaves the new bugs unread, as the dialog leaves them unasked.
bool CheckAnswers(const FeedAnswers& answers, WorldParameters& world, std::string& message) {
  world = WorldParametersInForce(initialBugs);
  const FeedParameters& fields = FeedFormFields();
  int k = 0;
  bool restart = false;
  for (const WorldParameter& row : WorldParameterTable()) {
    const std::int64_t v = answers.values[k];
    const bool unread = row.number == &WorldParameters::newCount && restart;
    if (!unread && !InRange(row, v)) {
      message = std::string(fields.fields[k].name) + ": " + std::to_string(v) + " is not " + fields.fields[k].accepted;
      return false;
    }
    if (row.number == nullptr) restart = world.restart = v != 0;
    else if (!unread) world.*row.number = static_cast<std::int16_t>(v);
    ++k;
  }
  const std::int64_t seed = answers.values[kSeed];
  if (seed < 0 || seed > kLastSeed) {
    message = "Seed: " + std::to_string(seed) + " is not " + fields.fields[kSeed].accepted;
    return false;
  }
  world.seed = static_cast<std::uint32_t>(seed);
  return true;
}

}  // namespace feed
