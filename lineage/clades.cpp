// The clades shown and the history of their shares. At every sample each
// record's living descendants are counted; a record that reaches the
// threshold is shown, and every record below it takes it as its innermost
// clade. Ancestors are looked at first, and an ancestor holds every bug its
// descendants hold, so a clade is shown before any clade inside it: a clade
// keeps the one it lies in, or the one that lay around that when it is
// forgotten.
#include <algorithm>
#include <cstring>

#include "lineage/lineage_local.h"

namespace {

using lineage::view;

std::int64_t nextSampleTick = 0;
std::int64_t lastSampleTick = 0;
std::uint32_t nextSerial = 1;
std::int32_t ordered[kPhylogenyBudget];
std::int32_t pending[kPhylogenyBudget];

LineageNode* Nodes() { return view.phylogeny.nodes; }
Clade* AllClades() { return view.clades.clades; }

// The bugs a clade needs to be shown: the threshold's share of the population, and two at least.
int Needed(int population) {
  const int share = (view.clades.thresholdPercent * population + 99) / 100;
  return std::max(2, share);
}

// A dead record with one kept child holds just what that child holds.
bool MayBeShown(std::int32_t n, int needed) {
  const LineageNode& node = Nodes()[n];
  return node.living >= needed && (node.alive || node.children != 1) && !node.forgotten && !lineage::FoundsClade(n);
}

// Every record below `top` that lay in clade `from` lies in `to` now; the
// records of a clade inside keep theirs.
void Assign(std::int32_t top, std::int32_t from, std::int32_t to) {
  int count = 0;
  pending[count++] = top;
  while (count > 0) {
    LineageNode& node = Nodes()[pending[--count]];
    if (node.clade != from) continue;
    node.clade = to;
    for (std::int32_t child = node.firstChild; child >= 0; child = Nodes()[child].nextSibling)
      pending[count++] = child;
  }
}

// Every kept sample as if clade c had never been shown: its bugs go to the
// clade it lies in (or to none), and so do its records and the clades inside it.
void Forget(int c) {
  Clade* clades = AllClades();
  const std::int32_t into = clades[c].parent;
  const auto fold = [c, into](CladeSample& s) {
    (into >= 0 ? s.own[into] : s.other) += s.own[c];
    s.own[c] = 0;
  };
  for (int i = 0; i < view.clades.recent.count; ++i) fold(view.clades.recent.samples[i]);
  for (int i = 0; i < view.clades.run.count; ++i) fold(view.clades.run.buckets[i]);
  if (clades[c].node >= 0) {
    Assign(clades[c].node, c, into);
    Nodes()[clades[c].node].forgotten = true;
  }
  for (int k = 0; k < kMostClades; ++k)
    if (clades[k].parent == c) clades[k].parent = into;
  clades[c] = Clade{};
  --view.clades.shown;
}

std::int32_t LivingIn(int c) { return Nodes()[AllClades()[c].node].living; }

// Whether a clade may give up its entry: it has died out, or holds just the bugs of the clade it lies in.
bool MayBeForgotten(int c) {
  const Clade& clade = AllClades()[c];
  return clade.shown && (clade.node < 0 || (clade.parent >= 0 && LivingIn(c) == LivingIn(clade.parent)));
}

// Of the clades that may give up their entries, the one with the least
// weight, then the earliest gone; -1: none.
int LeastNeeded() {
  const Clade* clades = AllClades();
  int least = -1;
  for (int c = 0; c < kMostClades; ++c)
    if (MayBeForgotten(c) &&
        (least < 0 || clades[c].weight < clades[least].weight ||
         (clades[c].weight == clades[least].weight && clades[c].lastTick < clades[least].lastTick)))
      least = c;
  return least;
}

// An entry for a new clade: a free one, else that of the clade least needed,
// forgotten; -1 when every clade is needed.
int FreeEntry() {
  for (int c = 0; c < kMostClades; ++c)
    if (!AllClades()[c].shown) return c;
  const int least = LeastNeeded();
  if (least >= 0) Forget(least);
  return least;
}

// False when every entry is in use.
bool Show(std::int32_t n, std::int64_t tick) {
  const int c = FreeEntry();
  if (c < 0) return false;
  const LineageNode& node = Nodes()[n];
  Clade& clade = AllClades()[c];
  clade = Clade{};
  clade.shown = true;
  clade.serial = nextSerial++;
  clade.founder = node.number;
  clade.node = n;
  clade.parent = node.clade;
  std::memcpy(clade.genes, node.genes, sizeof clade.genes);
  clade.birthTick = node.birthTick;
  clade.shownTick = tick;
  Assign(n, node.clade, static_cast<std::int32_t>(c));
  ++view.clades.shown;
  return true;
}

// The shares as they stand, and each clade's counts and weight from them.
CladeSample SampleNow(std::int64_t tick, int kept) {
  CladeSample s;
  s.tick = tick;
  s.population = static_cast<std::uint8_t>(lineage::living);
  for (int i = 0; i < kept; ++i) {
    const LineageNode& node = Nodes()[ordered[i]];
    if (!node.alive) continue;
    if (node.clade < 0) ++s.other;
    else ++s.own[node.clade];
  }
  Clade* clades = AllClades();
  for (int c = 0; c < kMostClades; ++c)
    if (clades[c].shown) clades[c].living = clades[c].node >= 0 ? LivingIn(c) : 0;
  for (int c = 0; c < kMostClades; ++c) {
    Clade& clade = clades[c];
    if (!clade.shown || clade.living == 0) continue;
    const double share = static_cast<double>(clade.living) / lineage::living;
    const std::int32_t around = clade.parent >= 0 ? clades[clade.parent].living : lineage::living;
    if (clade.living < around) clade.weight += share * static_cast<double>(tick - lastSampleTick);
    clade.lastTick = tick;
    clade.peak = std::max(clade.peak, clade.living);
    clade.peakShare = std::max(clade.peakShare, share);
  }
  lastSampleTick = tick;
  return s;
}

void KeepRecent(const CladeSample& s) {
  CladeRecent& r = view.clades.recent;
  if (r.count < kCladeRecentSize) {
    r.samples[(r.first + r.count++) % kCladeRecentSize] = s;
  } else {
    r.samples[r.first] = s;
    r.first = (r.first + 1) % kCladeRecentSize;
  }
}

std::int64_t BucketStart(const CladeRun& r, int i) { return r.fromTick + i * r.width; }

// Buckets twice as wide, on ticks that are multiples of the new width: each
// keeps the first sample of the two it is made of.
void DoubleTheBuckets() {
  CladeRun& r = view.clades.run;
  const std::int64_t width = 2 * r.width;
  const std::int64_t from = r.fromTick / width * width;
  int count = 0;
  for (int i = 0; i < r.count; ++i)
    if ((BucketStart(r, i) - from) / width == count) r.buckets[count++] = r.buckets[i];
  r.count = count;
  r.width = width;
  r.fromTick = from;
}

void KeepInRun(const CladeSample& s) {
  CladeRun& r = view.clades.run;
  if (r.count > 0 && s.tick < BucketStart(r, r.count)) return;
  if (r.count == kCladeRunBuckets) DoubleTheBuckets();
  if (r.count == 0) r.fromTick = s.tick / r.width * r.width;
  r.buckets[r.count++] = s;
}

}  // namespace

int CladeBugs(const CladeSample& sample, int clade) {
  int bugs = 0;
  for (int c = 0; c < kMostClades; ++c)
    for (int k = c; sample.own[c] > 0 && k >= 0; k = AllClades()[k].parent)
      if (k == clade) {
        bugs += sample.own[c];
        break;
      }
  return bugs;
}

void SetCladeThreshold(int percent) { view.clades.thresholdPercent = std::clamp(percent, 1, 100); }

namespace lineage {

void ClearClades(std::int64_t fromTick) {
  Clades& all = view.clades;
  const std::int32_t threshold = all.thresholdPercent;
  for (Clade& c : all.clades) c = Clade{};
  all.shown = 0;
  all.thresholdPercent = threshold;
  all.waiting = 0;
  all.recent.first = all.recent.count = 0;
  all.run.count = 0;
  all.run.fromTick = fromTick / kCladeSampleEvery * kCladeSampleEvery;
  all.run.width = kCladeSampleEvery;
  nextSerial = 1;
  nextSampleTick = lastSampleTick = fromTick;
}

std::int64_t NextCladeSampleTick() { return nextSampleTick; }

void TakeCladeSample(std::int64_t tick) {
  const int kept = KeptOldestFirst(ordered);
  CountLiving(ordered, kept);
  const int needed = Needed(living);
  view.clades.waiting = 0;
  for (int i = 0; i < kept; ++i)
    if (MayBeShown(ordered[i], needed) && !Show(ordered[i], tick)) ++view.clades.waiting;
  const CladeSample s = SampleNow(tick, kept);
  KeepRecent(s);
  KeepInRun(s);
  nextSampleTick = (tick / kCladeSampleEvery + 1) * kCladeSampleEvery;
}

void CladeDiedOut(std::int32_t clade) { AllClades()[clade].node = -1; }

}  // namespace lineage
