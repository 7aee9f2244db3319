// The feed's records as the page reads them (web/feed_reader.js): one table
// of fields a record, checked against the record's members, and the roots,
// the records at fixed places that the page starts from.
#include "web/feed_layout.h"

#include <emscripten.h>

#include "feed/chart_marks.h"
#include "feed/panel_feed.h"
#include "feed/panel_palette.h"

namespace {

// What the page takes from the program's constants.
struct PageConstants {
  // The page reads memory, not C++ constants, so a constant has to be a member to get an address,
  // an offset and a type the page knows. The fixed 32-bit width picks Type::kInt32.
  std::int32_t watchTicksPerSecond = kWatchTicksPerSecond;
};
// The object has static storage, so its address can stand in the roots for as long as the program
// is loaded. It compiles without braces because its member has an initializer; a constant added
// above needs one too.
constexpr PageConstants kPageConstants;

}  // namespace

// The tables stand outside the unnamed namespace because VANTREL_RECORD specializes a template of
// namespace layout, which has to be done from a namespace that encloses it. Lines follow the
// members' declaration order, since CoversRecord expects each offset right after the field before
// it, rounded up to its own alignment: a field ending at byte 2 puts a 4-byte one at (2 + 3) / 4 *
// 4 = 4.
constexpr layout::Field kBugFields[] = {
    VANTREL_FIELD(Bug, x),   VANTREL_FIELD(Bug, y),      VANTREL_FIELD(Bug, direction), VANTREL_FIELD(Bug, genes),
    VANTREL_FIELD(Bug, age), VANTREL_FIELD(Bug, energy), VANTREL_FIELD(Bug, generation),
};
// A table comes before those of the records that hold its type: FieldOf takes the address of the
// element's kRecordOf, and the compile-time check reads the alignment from it.
VANTREL_RECORD(Bug, kBugFields);

// With two fields on a line, the order still runs left to right and then down, as the members are
// declared.
constexpr layout::Field kSampleFields[] = {
    VANTREL_FIELD(FeedSample, tick),       VANTREL_FIELD(FeedSample, population),
    VANTREL_FIELD(FeedSample, fissions),   VANTREL_FIELD(FeedSample, died),
    VANTREL_FIELD(FeedSample, generation), VANTREL_FIELD(FeedSample, extinctions),
    VANTREL_FIELD(FeedSample, food),       VANTREL_FIELD(FeedSample, alive),
    VANTREL_FIELD(FeedSample, gene),       VANTREL_FIELD(FeedSample, turn),
};
VANTREL_RECORD(FeedSample, kSampleFields);

// A ring: the page reads its samples one by one from `first`.
constexpr layout::Field kRecentFields[] = {
    VANTREL_FIELD(FeedRecent, samples),
    VANTREL_FIELD(FeedRecent, first),
    VANTREL_FIELD(FeedRecent, count),
};
// The samples are a plain field although a count stands beside them, because a counted field means
// the array's first elements are the ones in use. A ring of 4 slots that starts at slot 3 and
// holds 2 samples uses slots 3 and 0.
VANTREL_RECORD(FeedRecent, kRecentFields);

constexpr layout::Field kBucketFields[] = {
    VANTREL_FIELD(FeedBucket, populationLow), VANTREL_FIELD(FeedBucket, populationHigh),
    VANTREL_FIELD(FeedBucket, foodLow),       VANTREL_FIELD(FeedBucket, foodHigh),
    VANTREL_FIELD(FeedBucket, first),
};
VANTREL_RECORD(FeedBucket, kBucketFields);

// The counter is passed on by name, and the check looks that name up in this same table: count
// must be listed here and be a single std::int32_t, or the build fails. It may come after the
// array it counts.
constexpr layout::Field kRunFields[] = {
    VANTREL_COUNTED_FIELD(FeedRun, buckets, count),
    VANTREL_FIELD(FeedRun, count),
    VANTREL_FIELD(FeedRun, fromTick),
    VANTREL_FIELD(FeedRun, width),
};
VANTREL_RECORD(FeedRun, kRunFields);

constexpr layout::Field kGeneSpreadFields[] = {
    VANTREL_FIELD(FeedGeneSpread, low),           VANTREL_FIELD(FeedGeneSpread, lowerQuartile),
    VANTREL_FIELD(FeedGeneSpread, median),        VANTREL_FIELD(FeedGeneSpread, upperQuartile),
    VANTREL_FIELD(FeedGeneSpread, high),          VANTREL_FIELD(FeedGeneSpread, mean),
};
VANTREL_RECORD(FeedGeneSpread, kGeneSpreadFields);

// The bug's own record read as the inspected one's fields: inspected.x, inspected.genes.
constexpr layout::Field kInspectedFields[] = {
    VANTREL_FIELD(FeedInspected, active),     VANTREL_FIELD(FeedInspected, alive),
    VANTREL_FIELD(FeedInspected, slot),       VANTREL_FIELD(FeedInspected, sinceTick),
    VANTREL_FIELD(FeedInspected, diedAtTick), VANTREL_MERGED_FIELD(FeedInspected, bug),
    VANTREL_FIELD(FeedInspected, turn),
};
// The merged field has an empty name but is placed and checked like any other record. Its fields
// share one set of names with those of this record, so a name should not be used in both; the
// check compares places, not names.
VANTREL_RECORD(FeedInspected, kInspectedFields);

constexpr layout::Field kChangeFields[] = {
    VANTREL_FIELD(FeedChange, tick),       VANTREL_FIELD(FeedChange, standard),
    VANTREL_FIELD(FeedChange, multiplier), VANTREL_FIELD(FeedChange, rate),
};
VANTREL_RECORD(FeedChange, kChangeFields);

constexpr layout::Field kTimelineFields[] = {
    VANTREL_FIELD(FeedTimeline, firstTick),     VANTREL_FIELD(FeedTimeline, frontierTick),
    VANTREL_FIELD(FeedTimeline, tick),          VANTREL_FIELD(FeedTimeline, snapshots),
    VANTREL_FIELD(FeedTimeline, snapshotEvery), VANTREL_FIELD(FeedTimeline, bytesKept),
    VANTREL_FIELD(FeedTimeline, bytesBudget),   VANTREL_COUNTED_FIELD(FeedTimeline, changes, changeCount),
    VANTREL_FIELD(FeedTimeline, changeCount),   VANTREL_FIELD(FeedTimeline, branched),
};
VANTREL_RECORD(FeedTimeline, kTimelineFields);

// A member whose type changes needs no edit here, as FieldOf takes the type from the member. A new
// or moved member needs its line at the matching place: two swapped lines fail the build although
// none is missing.
constexpr layout::Field kReadoutFields[] = {
    VANTREL_FIELD(FeedReadout, tick),
    VANTREL_FIELD(FeedReadout, population),
    VANTREL_FIELD(FeedReadout, generation),
    VANTREL_FIELD(FeedReadout, fissions),
    VANTREL_FIELD(FeedReadout, died),
    VANTREL_FIELD(FeedReadout, extinctions),
    VANTREL_FIELD(FeedReadout, food),
    VANTREL_FIELD(FeedReadout, screenPixels),
    VANTREL_FIELD(FeedReadout, ticksPerSecond),
    VANTREL_FIELD(FeedReadout, ticksPerSecondKnown),
    VANTREL_FIELD(FeedReadout, seed),
    VANTREL_FIELD(FeedReadout, adapter),
    VANTREL_FIELD(FeedReadout, bugs),
    VANTREL_FIELD(FeedReadout, standard),
    VANTREL_FIELD(FeedReadout, multiplier),
    VANTREL_FIELD(FeedReadout, rate),
    VANTREL_FIELD(FeedReadout, newCount),
    VANTREL_FIELD(FeedReadout, restart),
    VANTREL_FIELD(FeedReadout, alive),
    VANTREL_FIELD(FeedReadout, turn),
    VANTREL_FIELD(FeedReadout, spread),
    VANTREL_FIELD(FeedReadout, foodColour),
    VANTREL_FIELD(FeedReadout, bugColour),
    VANTREL_FIELD(FeedReadout, statisticsShown),
    VANTREL_FIELD(FeedReadout, worldSerial),
};
VANTREL_RECORD(FeedReadout, kReadoutFields);

constexpr layout::Field kControlsFields[] = {
    VANTREL_FIELD(FeedControls, paused),
    VANTREL_FIELD(FeedControls, stepsAsked),
    VANTREL_FIELD(FeedControls, ticksPerSecondCap),
    VANTREL_FIELD(FeedControls, runningTo),
    VANTREL_FIELD(FeedControls, askingToEnd),
    VANTREL_FIELD(FeedControls, ended),
    VANTREL_FIELD(FeedControls, diedOut),
};
// The last field may end short of the record's size by its tail padding only: with an alignment of
// 8, fields ending at byte 29 fit a record of 32 bytes.
VANTREL_RECORD(FeedControls, kControlsFields);

constexpr layout::Field kBranchFields[] = {
    VANTREL_FIELD(FeedBranch, id),           VANTREL_FIELD(FeedBranch, parent),
    VANTREL_FIELD(FeedBranch, fromTick),     VANTREL_FIELD(FeedBranch, frontierTick),
    VANTREL_FIELD(FeedBranch, standsAt),     VANTREL_FIELD(FeedBranch, standard),
    VANTREL_FIELD(FeedBranch, multiplier),   VANTREL_FIELD(FeedBranch, rate),
    VANTREL_FIELD(FeedBranch, changeCount),  VANTREL_FIELD(FeedBranch, unsaved),
};
VANTREL_RECORD(FeedBranch, kBranchFields);

// The count meant is this record's own; a counter inside one of the branches would not be found.
constexpr layout::Field kBranchesFields[] = {
    VANTREL_COUNTED_FIELD(FeedBranches, branches, count),
    VANTREL_FIELD(FeedBranches, count),
    VANTREL_FIELD(FeedBranches, current),
    VANTREL_FIELD(FeedBranches, overlay),
    VANTREL_FIELD(FeedBranches, canUndo),
    VANTREL_FIELD(FeedBranches, undoTo),
    VANTREL_FIELD(FeedBranches, undoTick),
    VANTREL_FIELD(FeedBranches, dropsNext),
    VANTREL_FIELD(FeedBranches, full),
    VANTREL_FIELD(FeedBranches, unsaved),
};
VANTREL_RECORD(FeedBranches, kBranchesFields);

// The overlaid branch's history, read as the world's own (recent, run).
constexpr layout::Field kOverlayFields[] = {
    VANTREL_FIELD(FeedOverlay, branch),
    VANTREL_FIELD(FeedOverlay, serial),
    VANTREL_FIELD(FeedOverlay, recent),
    VANTREL_FIELD(FeedOverlay, run),
};
// Members of a type that already has a table point to that same table, so a field added to it
// reaches the page here as well.
VANTREL_RECORD(FeedOverlay, kOverlayFields);

constexpr layout::Field kParameterFields[] = {
    VANTREL_FIELD(FeedParameter, name), VANTREL_FIELD(FeedParameter, yesNo), VANTREL_FIELD(FeedParameter, lo),
    VANTREL_FIELD(FeedParameter, hi),   VANTREL_FIELD(FeedParameter, accepted),
};
VANTREL_RECORD(FeedParameter, kParameterFields);

constexpr layout::Field kParametersFields[] = {
    VANTREL_COUNTED_FIELD(FeedParameters, fields, count),
    VANTREL_FIELD(FeedParameters, count),
};
VANTREL_RECORD(FeedParameters, kParametersFields);

// A char array becomes Type::kText with its length in bytes as the count, while a const char*
// becomes Type::kString with a count of 1, which the page has to follow to the text.
constexpr layout::Field kSaidFields[] = {
    VANTREL_FIELD(FeedSaid, text),
    VANTREL_FIELD(FeedSaid, failed),
    VANTREL_FIELD(FeedSaid, serial),
    VANTREL_FIELD(FeedSaid, atMilliseconds),
};
VANTREL_RECORD(FeedSaid, kSaidFields);

constexpr layout::Field kAxisMarkFields[] = {
    VANTREL_FIELD(AxisMark, at),
    VANTREL_FIELD(AxisMark, label),
};
VANTREL_RECORD(AxisMark, kAxisMarkFields);

constexpr layout::Field kAxisMarksFields[] = {
    VANTREL_FIELD(AxisMarks, low),
    VANTREL_FIELD(AxisMarks, high),
    VANTREL_COUNTED_FIELD(AxisMarks, marks, count),
    VANTREL_FIELD(AxisMarks, count),
};
VANTREL_RECORD(AxisMarks, kAxisMarksFields);

constexpr layout::Field kChartAxesFields[] = {
    VANTREL_FIELD(ChartAxes, ticks),
    VANTREL_FIELD(ChartAxes, values),
};
// The chart's tables build from the inside out, from a mark to an axis, a chart's pair of axes and
// then all the charts; moving one above what it holds breaks the build.
VANTREL_RECORD(ChartAxes, kChartAxesFields);

constexpr layout::Field kFeedChartAxesFields[] = {
    VANTREL_FIELD(FeedChartAxes, populationRun), VANTREL_FIELD(FeedChartAxes, populationRecent),
    VANTREL_FIELD(FeedChartAxes, foodRun),       VANTREL_FIELD(FeedChartAxes, foodRecent),
    VANTREL_FIELD(FeedChartAxes, turnsRun),      VANTREL_FIELD(FeedChartAxes, genesNow),
};
VANTREL_RECORD(FeedChartAxes, kFeedChartAxesFields);

// A list of names has to be an array of const char*: a char[4][8] has two dimensions, which
// FieldOf refuses.
constexpr layout::Field kPaletteFields[] = {
    VANTREL_FIELD(FeedPalette, turnName),   VANTREL_FIELD(FeedPalette, turnColour),
    VANTREL_FIELD(FeedPalette, geneName),   VANTREL_FIELD(FeedPalette, population),
    VANTREL_FIELD(FeedPalette, food),       VANTREL_FIELD(FeedPalette, axis),
    VANTREL_FIELD(FeedPalette, grid),       VANTREL_FIELD(FeedPalette, text),
    VANTREL_FIELD(FeedPalette, even),       VANTREL_FIELD(FeedPalette, overlay),
    VANTREL_FIELD(FeedPalette, rules),      VANTREL_FIELD(FeedPalette, keys),
};
VANTREL_RECORD(FeedPalette, kPaletteFields);

constexpr layout::Field kPageConstantsFields[] = {
    VANTREL_FIELD(PageConstants, watchTicksPerSecond),
};
// A further constant takes a member with its initializer in PageConstants and a line in this
// table; the root named "constants" then carries it without a change.
VANTREL_RECORD(PageConstants, kPageConstantsFields);

namespace {

// The record's type is deduced here and picks the table, as the address alone is kept without a
// type. Only the address is stored, so the argument must be an object that outlives the roots,
// never a temporary.
template <typename R>
constexpr layout::Root RootOf(const char* name, const R& record) {
  return {name, &record, &layout::kRecordOf<R>};
}

// What the page reads; the feed's own records at the feed's own places.
struct Published {
  // No table describes this struct to the page, so its two words are a fixed agreement: the count
  // at byte 0 and the pointer at byte 4 in 32-bit memory.
  std::uint32_t count;
  const layout::Root* roots;
};

}  // namespace

// The roots, each a name, an address and a record's table: everything the
// page reads of the feed, in place, between two ticks, after WebRefreshFeed.
extern "C" EMSCRIPTEN_KEEPALIVE const Published* WebFeedLayout() {
  const PanelFeed& f = Feed();
  // The addresses are taken once, on the first call, and later calls hand out the same array. The
  // page therefore sees new values through old addresses, which holds only while each record stays
  // where it is.
  static const layout::Root roots[] = {
      RootOf("readout", f.readout),   RootOf("recent", f.recent),     RootOf("run", f.run),
      RootOf("inspected", f.inspected), RootOf("timeline", f.timeline), RootOf("controls", f.controls),
      RootOf("said", f.said),         RootOf("constants", kPageConstants),
      RootOf("axes", ChartMarks()),   RootOf("palette", Palette()),
      RootOf("branches", f.branches), RootOf("overlay", f.overlay), RootOf("parameters", FeedFormFields()),
  };
  // The count comes from the array, so a new root needs only its entry above.
  static const Published published{static_cast<std::uint32_t>(std::size(roots)), roots};
  // The result is static and stays the program's own: the caller may keep the pointer and has
  // nothing to free.
  return &published;
}
