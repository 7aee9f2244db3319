// The control panel's feed, as frontends see it: everything a panel shows of
// the running world, as plain records and fixed arrays, and every action a
// panel may ask of the run. Read alike by the desktop panel and by any other
// frontend (a web page through a few exported functions): a frontend draws
// what these records hold and calls these routines, and knows nothing else of
// the world. The run's own side is feed/feed_run.h. Nothing here allocates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bug.h"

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
  bool branched = false;  // the world where it stands has left the straight run of its seed and the
                          // answers it was started with (a live change in force, or a branched file's)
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
  std::int64_t runningTo = 0;  // a run to this tick is under way (no frame drawn on the way); 0: none
  bool askingToEnd = false;    // the desktop asks before Esc drops live changes or branches not saved:
                               // Esc again or Enter ends, another key (or Go on) goes on
  bool ended = false;          // the page's world has ended and stays on the page, held, until a new one
  bool diedOut = false;        // ...and it ended because every bug died with a restart asked for
};

// The branches of the run: the world's own run, and those that live changes
// at earlier ticks started beside what lay after those ticks, which they keep.
constexpr int kMostBranches = 8;
struct FeedBranch {
  std::int32_t id = 0;            // its number, 1 for the world's own run; never given twice
  std::int32_t parent = 0;        // the branch it left (0 for the world's own run)
  std::int64_t fromTick = 0;      // the tick it left its parent at (the first tick, for the first)
  std::int64_t frontierTick = 0;  // the furthest tick it has reached
  std::int64_t standsAt = 0;      // where the world stands on it, or stood when it was left
  std::int16_t standard = 0, multiplier = 0, rate = 0;  // in force from the tick after fromTick
  std::int32_t changeCount = 0;   // its live changes, those it took from its parent included
  bool unsaved = false;           // changed since it was last kept in a world file
};
struct FeedBranches {
  FeedBranch branches[kMostBranches];  // the oldest first
  int count = 0;
  std::int32_t current = 0;    // the branch the world is on
  std::int32_t overlay = 0;    // the branch the charts draw beside it (FeedOverlay); 0: none
  bool canUndo = false;        // the last change can be undone, back to the branch it left:
  std::int32_t undoTo = 0;     // that branch (the same one when the change went on from its end)
  std::int64_t undoTick = 0;   // and the tick of the change
  std::int32_t dropsNext = 0;  // the branch a new one would drop to make room (0: none need go)
  bool full = false;           // no room for a new branch and none can go: a change in the past is refused
  bool unsaved = false;        // some branch holds live changes not kept in a file
};

// The history of the branch the charts overlay, on the same axes as the
// world's own: its whole run and its recent stretch, as PanelFeed holds them.
struct FeedOverlay {
  std::int32_t branch = 0;   // its id; 0: none
  std::uint32_t serial = 0;  // grows whenever what it holds changes
  FeedRecent recent;
  FeedRun run;
};

// The New world form's fields as the parameter table (core/parameters.h)
// checks them: the dialog's six questions in its order, then the seed.
constexpr int kFormFields = 7;
struct FeedParameter {
  const char* name;             // the question without its colon: "Initial number of bugs"
  bool yesNo;                   // answered yes (1) or no (0)
  std::int64_t lo, hi;          // the whole numbers accepted
  const char* accepted;         // "a whole number 1..100", as messages say it
};
struct FeedParameters {
  FeedParameter fields[kFormFields];
  int count = 0;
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
  FeedBranches branches;
  FeedOverlay overlay;
};

// The New world form's fields and their ranges, from the parameter table.
const FeedParameters& FeedFormFields();

// The feed as it stands. A frontend calls RefreshFeed before it draws, then
// reads the records; the history and the timeline are kept as the world runs.
const PanelFeed& Feed();
void RefreshFeed();

// The watch pace: about twenty seconds for the grazing phase of a lively world.
constexpr std::int32_t kWatchTicksPerSecond = 300;

// ---------------------------------------------------------------- actions
// Frontends call these between two ticks (while they draw or take events).
// Those marked "asks" only queue a request, which the run driver (control/)
// carries out as soon as the poll that took it returns, and which says what
// came of it through `said`; a frontend never runs the world itself.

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
// Asks: the world at tick (firstTick..frontierTick), restored from the nearest
// snapshot before it and run forward exactly, then held there.
void FeedGoToTick(std::int64_t tick);
// Asks: other replenishment settings from the next tick on, as `vantrel-lab
// --load` with those flags branches a saved world; a tick before the frontier
// starts a new branch there (what lay after it is forgotten).
void FeedChangeReplenishment(std::int16_t standard, std::int16_t multiplier, std::int16_t rate);
// Asks: a new world with the answers in force, on the same seed or a new one.
void FeedNewWorld(bool sameSeed);
// The New world form's answers as typed: FeedFormFields() in its order (the
// restart as 1 or 0; the new bugs are not read after a 1), and the seed last.
struct FeedAnswers {
  std::int64_t values[kFormFields] = {};
};
// Asks: a new world of these answers from tick 0, on the adapter in force;
// checked first, each by the parameter table: false, and nothing asked, with
// one line naming the first answer out of its range and what it accepts.
bool FeedNewWorldWith(const FeedAnswers& answers, std::string& message);
// The answers in force and the seed, as the form starts from them.
FeedAnswers FeedAnswersInForce();
// Asks: the world run on headless to tick (no frame drawn on the way, a key
// stops it), exactly, then held there; a tick it has passed is gone back to.
void FeedRunToTick(std::int64_t tick);
// Asks: the world on another branch, where it stood on it, exactly; held. The
// charts then overlay the branch it left.
void FeedSwitchBranch(std::int32_t id);
// Asks: the last live change undone: back to the branch it left, at its tick
// (what came after it on its own branch is kept as a branch of its own).
void FeedUndo();
// Asks: the charts overlay that branch's history (0: none).
void FeedOverlayBranch(std::int32_t id);
// Asks, while the desktop asks before ending: end (true) or go on (false).
void FeedAnswerEnd(bool end);
// Asks, in the page, of a world that has died out: the questions again, as
// the program asks them after an extinction with a restart.
void FeedAskQuestions();
// Asks: the world kept in a new world file named after the seed and the tick
// (VANTREL_SAVE's name is the end's alone); never over a file already there.
void FeedSaveWorld();
// Asks: the history as two CSV files with the lab's --csv columns: the whole
// run at the buckets' width, and the recent stretch every kRecentEvery ticks.
void FeedExportCsv();
// The same at once, for a frontend that reads the files back between the same
// two ticks (the web page): true with the two files' names, else false with why.
// Each is a new file: a name taken already, by a file or a link, is passed over.
bool FeedExportCsvNow(std::string& runName, std::string& recentName, std::string& message);
// Shows a message in the panel (actions of a frontend's own, such as pictures).
void FeedSay(std::string_view text, bool failed);
std::int64_t FeedClockMilliseconds();
// Ticks since the world started, where it stands.
std::int64_t WorldTick();

// ---------------------------------------------------------------- pictures
// Linked where PNG files can be written (feed/panel_pictures.cpp): the
// desktop program; a web page makes its pictures from the same records.

// Each is a new file named after the seed and the tick: a name taken already,
// by a file or a link, is passed over for the next free one, and nothing is
// ever replaced or written through.

// The world's page 0 as it stands, the same picture as `vantrel-lab --png` of
// that seed at that tick, also while the statistics page is shown.
void FeedScreenshot();
// The population, food and genes charts of the whole run and of the recent
// stretch, each as a PNG with its axes.
void FeedChartPictures();
