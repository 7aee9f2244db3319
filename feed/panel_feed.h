// The control panel's feed: everything a panel shows of the running world, as
// plain records and fixed arrays, and every action a panel may ask of the run.
// Built once here, in the core, and read alike by the desktop panel and by any
// other frontend (a web page through a few exported functions): a frontend
// draws what these records hold and calls these routines, and knows nothing
// else of the world. Nothing here allocates; the world pays for it one counter
// compare per tick (NoteTick) unless a sample, a snapshot, a live change or an
// inspected bug is due.
#pragma once

#include <cstdint>
#include <string>

#include "core/bug.h"
#include "core/world_parameters.h"
#include "snapshot/snapshot.h"

// ---------------------------------------------------------------- records

// One row of the history: the world after `tick`, the lab's --csv columns.
struct FeedSample {
  std::int64_t tick = 0;
  std::int32_t population = 0;
  std::int64_t fissions = 0, died = 0;
  std::int32_t generation = 0;
  std::int64_t extinctions = 0;
  std::int32_t food = 0;  // pixels in the food colour
  bool alive = false;     // some bug lives; the means mean nothing otherwise
  double gene[6] = {};    // the live bugs' mean of each gene
  double turn[6] = {};    // their mean probability of turning by 0..5 places
};

// The recent stretch: a sample every kRecentEvery ticks (on ticks that are
// multiples of it), the last kRecentSize of them, oldest first from `first`.
constexpr int kRecentEvery = 100;
constexpr int kRecentSize = 1024;  // 102,400 ticks, some forty cycles of a lively population
struct FeedRecent {
  FeedSample samples[kRecentSize];  // a ring: sample i (0 oldest) is samples[(first + i) % kRecentSize]
  int first = 0, count = 0;
};

// The whole run as buckets of `width` ticks each (a multiple of kRecentEvery),
// bucket i covering ticks [fromTick + i * width, fromTick + (i + 1) * width):
// the band of the samples in it, and its first sample, taken on a tick that is
// a multiple of width. When the buckets are full, neighbours merge and width
// doubles, so the whole run always fits.
constexpr int kRunBuckets = 512;
struct FeedBucket {
  std::int32_t populationLow = 0, populationHigh = 0;
  std::int32_t foodLow = 0, foodHigh = 0;
  FeedSample first;
};
struct FeedRun {
  FeedBucket buckets[kRunBuckets];
  int count = 0;
  std::int64_t fromTick = 0;  // the first bucket's first tick
  std::int64_t width = kRecentEvery;
};

// Each gene's spread across the live bugs now: its lowest, quartiles, highest
// and mean; meaningless when no bug lives.
struct FeedGeneSpread {
  std::int32_t low = 0, lowerQuartile = 0, median = 0, upperQuartile = 0, high = 0;
  double mean = 0.0;
};

// The inspected bug, followed by its slot through the death sweeps that move
// it down the table; a split keeps the parent's record in the slot.
struct FeedInspected {
  bool active = false;         // a bug was picked
  bool alive = false;          // it still lives; otherwise diedAtTick says when it went
  std::int32_t slot = 0;       // its slot now, 1..population
  std::int64_t sinceTick = 0;  // the tick it was picked at
  std::int64_t diedAtTick = 0; // the tick whose death sweep removed it
  Bug bug{};                   // its record at the current tick (its last one once dead)
  double turn[6] = {};         // its probability of turning by 0..5 places
};

// A live change of the replenishment, in force from the tick after `tick`.
struct FeedChange {
  std::int64_t tick = 0;
  std::int16_t standard = 0, multiplier = 0, rate = 0;
};
constexpr int kMostChanges = 64;

// The timeline: the ticks a panel may go back to (firstTick..frontierTick of
// the current branch), where the world stands now, and what it keeps to get
// there: snapshots every `snapshotEvery` ticks within a fixed budget.
struct FeedTimeline {
  std::int64_t firstTick = 0;     // the tick the world started (or was loaded) at
  std::int64_t frontierTick = 0;  // the furthest tick this branch has reached
  std::int64_t tick = 0;          // where the world stands
  std::int32_t snapshots = 0;
  std::int64_t snapshotEvery = 0;
  std::int64_t bytesKept = 0, bytesBudget = 0;
  FeedChange changes[kMostChanges];  // the live changes of this branch, oldest first
  int changeCount = 0;
};

// The world as it stands, with the answers in force.
struct FeedReadout {
  std::int64_t tick = 0;  // ticks since this world started
  std::int64_t population = 0, generation = 0;
  std::int64_t fissions = 0, died = 0, extinctions = 0;
  std::int64_t food = 0;          // pixels in the food colour
  std::int64_t screenPixels = 0;  // of the world's page
  std::int64_t ticksPerSecond = 0;  // measured over about the last second of play; 0 while held
  bool ticksPerSecondKnown = false; // a first second has been measured
  std::uint32_t seed = 0;
  std::int16_t adapter = 0;
  int bugs = 0, standard = 0, multiplier = 0, rate = 0, newCount = 0;
  bool restart = false;
  bool alive = false;      // some bug lives
  double turn[6] = {};     // the live bugs' mean probability of turning by 0..5 places
  FeedGeneSpread spread[6];
  std::uint32_t foodColour = 0, bugColour = 0;  // 0xRRGGBB as the adapter shows them
  bool statisticsShown = false;  // the statistics page is on the screen; a key turns it
  std::uint32_t worldSerial = 0; // grows with every world started or loaded: a frontend
                                 // that opened before the world was made knows it is stale
};

// The controls' state: whether the world is held, how many single steps are
// asked for, the pace.
struct FeedControls {
  bool paused = false;
  std::int32_t stepsAsked = 0;
  std::int32_t ticksPerSecondCap = 0;  // 0: as fast as the machine allows
};

// What the latest action said (a file written, or why not), for a few seconds.
struct FeedSaid {
  char text[1024] = {};  // room for two whole paths, or a film's ffmpeg line
  bool failed = false;
  std::uint64_t serial = 0;  // grows with every new message
  std::int64_t atMilliseconds = 0;  // on the steady clock (FeedClockMilliseconds)
};

struct PanelFeed {
  FeedReadout readout;
  FeedRecent recent;
  FeedRun run;
  FeedInspected inspected;
  FeedTimeline timeline;
  FeedControls controls;
  FeedSaid said;
};

// The feed as it stands. A frontend calls RefreshFeed before it draws, then
// reads the records; the history and the timeline are kept as the world runs.
const PanelFeed& Feed();
void RefreshFeed();

// The watch pace: about twenty seconds for the grazing phase of a lively world.
constexpr std::int32_t kWatchTicksPerSecond = 300;

// ---------------------------------------------------------------- actions
// Frontends call these between two ticks (while they draw or take events);
// those that touch the world (marked "run") are done by the run as soon as the
// poll that took them returns, and say what came of them through `said`.

void FeedPause(bool paused);
void FeedStep();  // while paused: one more tick; every call is one tick
void FeedPace(std::int32_t ticksPerSecond);  // 0: full speed
// Inspects the bug whose 3x3 square holds the emulated pixel (x, y), or the
// nearest within a few pixels; false (and nothing inspected) when none is.
bool FeedInspectAt(int x, int y);
void FeedInspectNone();
// What a hover over the picture may show: the bug FeedInspectAt would take at
// (x, y), into `bug` (not followed); false when there is none.
bool FeedBugAt(int x, int y, FeedInspected& bug);
// Run: the world at tick (firstTick..frontierTick), restored from the nearest
// snapshot before it and run forward exactly, then held there.
void FeedGoToTick(std::int64_t tick);
// Run: other replenishment settings from the next tick on, as `vantrel-lab
// --load` with those flags branches a saved world; a tick before the frontier
// starts a new branch there (what lay after it is forgotten).
void FeedChangeReplenishment(std::int16_t standard, std::int16_t multiplier, std::int16_t rate);
// Run: a new world with the answers in force, on the same seed or a new one.
void FeedNewWorld(bool sameSeed);
// Run: the world kept in a world file (VANTREL_SAVE's name, else one of the
// seed and the tick); a file there already is never overwritten unasked.
void FeedSaveWorld();
// The same at once, for a frontend that reads the file back between the same
// two ticks (the web page): true with the file's name in `said`, else false
// with why.
bool FeedSaveWorldNow(std::string& said);
// The history as two CSV files with the lab's --csv columns: the whole run at
// the buckets' width, and the recent stretch every kRecentEvery ticks.
void FeedExportCsv();
// The same at once, for a frontend that reads the files back between the same
// two ticks (the web page): true with the two files' names, else false with why.
bool FeedExportCsvNow(std::string& runName, std::string& recentName, std::string& message);
// Shows a message in the panel (actions of a frontend's own, such as pictures).
void FeedSay(const std::string& text, bool failed);
std::int64_t FeedClockMilliseconds();

// ---------------------------------------------------------------- the run's side

// Run driver, when a world has started (or was loaded at run.tick): the history
// and the timeline start afresh from it; the feed keeps a hold of `run`, the
// record the run saves with, and moves it with the world.
void StartPanelFeed(const WorldParameters& world, SnapshotRun& run);
// Run driver, after every tick (the one compare on the common path).
void NoteTick();
// Run driver, after every key poll: true while the world is held (paused, and
// no step asked for). A step asked for is used up by the call that answers
// false for it, so exactly one tick follows each.
bool WorldHeld();
// Run driver, between two ticks: what a frontend asked of the run.
enum class FeedRequest { kNone, kNewWorldSameSeed, kNewWorldNewSeed };
// Carries out the timeline, change, save and export requests itself; hands
// back a request for a new world, which only the run can start.
FeedRequest TakeFeedRequests();
// Run driver: the statistics page is on the screen or gone.
void FeedStatisticsShown(bool shown);
// Ticks since the world started.
std::int64_t WorldTick();
// The line the program leaves in the terminal when it ends, so that the world
// can be run again: "seed 42, answers 10 50 10 100 n 20" (after a "y" to the
// restart question the last answer is not asked, and not given). A world
// changed live says so and when, since its answers alone no longer repeat it;
// one loaded from a branched world's file gives the answers it was started
// with, the tick it branched at and what it was loaded with.
std::string RepeatLine(const WorldParameters& world);
// Pixels of page 0 in the food colour.
std::int64_t FoodPixels();

// ---------------------------------------------------------------- pictures
// Linked where PNG files can be written (feed/panel_pictures.cpp): the
// desktop program; a web page makes its pictures from the same records.

// The world's page 0 as it stands, the same picture as `vantrel-lab --png` of
// that seed at that tick, also while the statistics page is shown.
void FeedScreenshot();
// The population, food and genes charts of the whole run and of the recent
// stretch, each as a PNG with its axes.
void FeedChartPictures();
