// libFuzzer target for the world file's reader: any bytes at all must be
// either refused with one line or accepted as a world that encodes back to
// exactly those bytes, installs, and runs a few hundred ticks as the lab runs
// them (under the sanitizers), after which the reader accepts the world again.
// Each input is also read once with its checksum made right, since nearly
// every mutation of libFuzzer's own would otherwise stop at the checksum; the
// custom mutator knows the format and mostly sets one field at its offset to
// an edge of what the reader accepts there, then seals the file again.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "control/world.h"
#include "core/globals.h"
#include "fuzz/world_fields.h"
#include "lab/lab_options.h"
#include "lab/lab_run.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_format.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// Enough for fissions, deaths, replenishments and the generator's twists.
constexpr long long kTicksRun = 300;

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "world file fuzz: %s\n", what.c_str());
  std::abort();
}

// With VANTREL_FUZZ_REFUSALS naming a file, one refusal of each kind (its
// numbers aside) is written there at the end, so that run_fuzz.sh can tell
// which checks of the reader the run reached.
const char* refusalsPath = nullptr;
std::map<std::string, std::string> refusals;

void NoteRefusal(const std::string& message) {
  if (refusalsPath == nullptr) return;
  std::string kind = message;
  for (char& c : kind)
    if (c >= '0' && c <= '9') c = '0';
  refusals.emplace(kind, message);
}

void WriteRefusals() {
  std::FILE* out = std::fopen(refusalsPath, "w");
  if (out == nullptr) return;
  for (const auto& [kind, message] : refusals) std::fprintf(out, "%s\n", message.c_str());
  std::fclose(out);
}

bool ReadOrRefuse(const std::uint8_t* data, std::size_t size) {
  static WorldImage image;
  std::string message;
  if (!DecodeSnapshot(data, size, image, message)) {
    if (message.empty() || message.find('\n') != std::string::npos) Broken("a refusal is not one line: " + message);
    NoteRefusal(message);
    return false;
  }
  std::vector<std::uint8_t> again(SnapshotBytes(image));
  if (EncodeSnapshot(image, again.data()) != size || std::memcmp(again.data(), data, size) != 0)
    Broken("an accepted file does not encode back to its bytes");
  return true;
}

// The last world the reader accepted and that ran: a base for the mutator to
// set a field in when its input is refused for another (most of the corpus is
// made of refusals, each a new path through the reader).
world_fields::Bytes lastAccepted;

// An accepted world, installed as the lab installs it and run by the lab's own
// loop: a state the reader lets in must neither break the run nor lead to one
// that the reader would refuse.
void RunAccepted(const std::uint8_t* data, std::size_t size) {
  WorldParameters saved{};
  SnapshotRun run;
  std::string message;
  if (!ReadSnapshotBytes(data, size, "input", saved, message) || !InstallWorld("input", saved, SnapshotBranch{}, run, message))
    Broken("an accepted world does not install: " + message);
  if (!CheckTicksFrom(run.tick, 0, message)) Broken("the lab cannot run an accepted world: " + message);
  long long ticks = static_cast<long long>(kLastWorldTick - run.tick);
  if (ticks > kTicksRun) ticks = kTicksRun;
  // The world has ended, as the lab sees it.
  if (population == 0 && WorldParametersInForce(run.initialBugs).restart) ticks = 0;
  const std::uint64_t from = run.tick;
  long long count = 0;
  RunLabTicks(run, ticks, [&count](long long) { ++count; });
  if (run.tick != from + static_cast<std::uint64_t>(count))
    Broken("the run's tick went from " + std::to_string(from) + " to " + std::to_string(run.tick) + " in " +
           std::to_string(count) + " ticks");
  const std::uint8_t* bytes = nullptr;
  const std::size_t length = EncodeRunningWorld(run, bytes);
  static WorldImage image;
  if (!DecodeSnapshot(bytes, length, image, message))
    Broken("after " + std::to_string(count) + " ticks the reader refuses the world: " + message);
  lastAccepted.assign(data, data + size);
}

// The input with a correct CRC-32 at the end, when it is long enough to have one.
bool Resealed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  if (size < kSnapshotCrcBytes + 16) return false;
  out.assign(data, data + size);
  world_fields::Seal(out, true);
  return true;
}

// A small generator of the mutator's own, from the seed libFuzzer gives it.
class Draws {
 public:
  explicit Draws(unsigned seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

// A field of the file: of the header more often than of one bug or one pixel.
bool PickField(const world_fields::Bytes& file, Draws& draws, world_fields::Field& field) {
  std::vector<world_fields::Field> fields = world_fields::FrameFields(file);
  const std::size_t kind = draws.Below(10);
  if (kind < 6) {
    const std::vector<world_fields::Field> header = world_fields::HeaderFields(file);
    const std::vector<world_fields::Field> origin = world_fields::OriginFields(file);
    fields.insert(fields.end(), header.begin(), header.end());
    fields.insert(fields.end(), origin.begin(), origin.end());
  } else if (kind < 9 && world_fields::Population(file) > 0) {
    fields = world_fields::BugFields(file, 1 + static_cast<int>(draws.Below(world_fields::Population(file))));
  } else if (world_fields::PixelField(file, static_cast<int>(draws.Below(2)), draws.Below(1024 * 768), field)) {
    return true;
  }
  if (fields.empty()) return false;
  field = fields[draws.Below(fields.size())];
  return true;
}

// An edge of the field's range, most of the time; else any value inside it or any at all.
std::uint64_t PickValue(const world_fields::Field& field, Draws& draws) {
  const std::vector<std::uint64_t> edges = world_fields::EdgeValues(field);
  const std::size_t choice = draws.Below(edges.size() + 2);
  if (choice < edges.size()) return edges[choice];
  if (choice == edges.size() && field.hi >= field.lo && field.page < 0) {
    const auto span = static_cast<std::uint64_t>(field.hi) - static_cast<std::uint64_t>(field.lo) + 1;
    return static_cast<std::uint64_t>(field.lo) + (span == 0 ? draws.Next() : draws.Next() % span);
  }
  return draws.Next();
}

bool Refused(const world_fields::Bytes& file) {
  static WorldImage image;
  std::string message;
  return !DecodeSnapshot(file.data(), file.size(), image, message);
}

// Mostly one field set, sometimes two or three, then the length and the
// checksum made right (a length set on purpose is kept).
bool MutateFields(world_fields::Bytes& file, Draws& draws) {
  if (!lastAccepted.empty() && draws.Below(2) == 0 && Refused(file)) file = lastAccepted;
  bool lengthSet = false, changed = false;
  const std::size_t count = draws.Below(4) == 0 ? 2 + draws.Below(2) : 1;
  for (std::size_t i = 0; i < count; ++i) {
    world_fields::Field field;
    if (!PickField(file, draws, field)) break;
    world_fields::SetField(file, field, PickValue(field, draws));
    lengthSet |= std::strcmp(field.name, "length") == 0;
    changed = true;
  }
  world_fields::Seal(file, lengthSet);
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  refusalsPath = std::getenv("VANTREL_FUZZ_REFUSALS");
  if (refusalsPath != nullptr) std::atexit(WriteRefusals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ReadOrRefuse(data, size)) {
    RunAccepted(data, size);
    return 0;
  }
  std::vector<std::uint8_t> resealed;
  if (Resealed(data, size, resealed) && ReadOrRefuse(resealed.data(), resealed.size()))
    RunAccepted(resealed.data(), resealed.size());
  return 0;
}

// Half the time a field at its offset; else libFuzzer's own mutation, sealed
// again half of those times.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  Draws draws(seed);
  const std::size_t way = draws.Below(4);
  if (way == 0) return LLVMFuzzerMutate(data, size, maxSize);
  world_fields::Bytes file;
  if (way == 1) {
    file.assign(data, data + LLVMFuzzerMutate(data, size, maxSize));
    world_fields::Seal(file, draws.Below(4) == 0);
  } else {
    file.assign(data, data + size);
    if (!MutateFields(file, draws)) return LLVMFuzzerMutate(data, size, maxSize);
  }
  if (file.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, file.data(), file.size());
  return file.size();
}
