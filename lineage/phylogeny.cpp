// The phylogeny within its budget: a record for every living bug and every
// dead one with a living descendant. A death prunes the line it ends; a birth
// into a full budget first merges the oldest dead records that have a single
// kept child, until a quarter of the budget is free again.
#include <cstring>

#include "core/globals.h"
#include "lineage/lineage_local.h"

namespace {

using lineage::view;

// The kept records by number, the oldest first: births come in the order of
// their numbers, so a record is appended, and a removed one leaves a hole
// (node -1) until the list is closed up, at the next sample or when it fills.
struct Ordered {
  std::uint64_t number;
  std::int32_t node;
};
constexpr int kOrderSize = 2 * kPhylogenyBudget;
Ordered order[kOrderSize];
int orderCount = 0;
int freeHead = -1;  // the free records, linked by nextSibling

// What no merge can free: the living, the dead that branch (fewer than the
// living), the founders of clades.
static_assert(kMaxBugs + kMaxBugs + kMostClades <= kPhylogenyBudget - kPhylogenyBudget / 4,
              "merging can always free a quarter of the budget");

LineageNode* Nodes() { return view.phylogeny.nodes; }

// Where number lies in the ordered list, or -1.
int FindOrdered(std::uint64_t number) {
  int lo = 0, hi = orderCount;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (order[mid].number < number) lo = mid + 1;
    else hi = mid;
  }
  return lo < orderCount && order[lo].number == number ? lo : -1;
}

void CloseUpOrder() {
  int kept = 0;
  for (int i = 0; i < orderCount; ++i)
    if (order[i].node >= 0) order[kept++] = order[i];
  orderCount = kept;
}

void Append(std::uint64_t number, std::int32_t node) {
  if (orderCount == kOrderSize) CloseUpOrder();
  order[orderCount++] = {number, node};
}

void Free(std::int32_t n) {
  LineageNode& node = Nodes()[n];
  order[FindOrdered(node.number)].node = -1;
  node = LineageNode{};
  node.nextSibling = freeHead;
  freeHead = n;
  --view.phylogeny.kept;
}

// Where the link to child is kept: its parent's first child or an earlier sibling.
std::int32_t& LinkTo(std::int32_t child) {
  LineageNode* nodes = Nodes();
  std::int32_t* link = &nodes[nodes[child].parent].firstChild;
  while (*link != child) link = &nodes[*link].nextSibling;
  return *link;
}

void Unlink(std::int32_t child) {
  LineageNode& node = Nodes()[child];
  if (node.parent < 0) return;
  LinkTo(child) = node.nextSibling;
  --Nodes()[node.parent].children;
}

// A dead record with no kept child goes, and so in turn do its ancestors that
// it was the last kept descendant of.
void Prune(std::int32_t n) {
  LineageNode* nodes = Nodes();
  while (n >= 0 && !nodes[n].alive && nodes[n].children == 0) {
    const std::int32_t parent = nodes[n].parent;
    Unlink(n);
    if (lineage::FoundsClade(n)) lineage::CladeDiedOut(nodes[n].clade);
    Free(n);
    ++view.phylogeny.pruned;
    n = parent;
  }
}

bool Mergeable(std::int32_t n) {
  const LineageNode& node = Nodes()[n];
  return !node.alive && node.children == 1 && !lineage::FoundsClade(n);
}

// Its one child takes its place under its parent.
void Merge(std::int32_t n) {
  LineageNode* nodes = Nodes();
  const std::int32_t child = nodes[n].firstChild;
  nodes[child].parent = nodes[n].parent;
  nodes[child].merged += nodes[n].merged + 1;
  nodes[child].nextSibling = nodes[n].nextSibling;
  if (nodes[n].parent >= 0) LinkTo(n) = child;
  Free(n);
  ++view.phylogeny.merged;
}

void MergeOldest(std::int64_t tick) {
  for (int i = 0; i < orderCount && view.phylogeny.kept > kPhylogenyBudget - kPhylogenyBudget / 4; ++i)
    if (order[i].node >= 0 && Mergeable(order[i].node)) Merge(order[i].node);
  view.phylogeny.lastMergeTick = tick;
}

std::int32_t Take() {
  const std::int32_t n = freeHead;
  freeHead = Nodes()[n].nextSibling;
  Nodes()[n].nextSibling = -1;
  ++view.phylogeny.kept;
  return n;
}

}  // namespace

int PhylogenyNodeOf(std::uint64_t number) {
  const int at = FindOrdered(number);
  return at < 0 ? -1 : order[at].node;
}

namespace lineage {

void ClearPhylogeny() {
  Phylogeny& tree = view.phylogeny;
  for (int n = 0; n < kPhylogenyBudget; ++n) {
    tree.nodes[n] = LineageNode{};
    tree.nodes[n].nextSibling = n + 1 < kPhylogenyBudget ? n + 1 : -1;
  }
  freeHead = 0;
  orderCount = 0;
  tree.kept = 0;
  tree.pruned = tree.merged = 0;
  tree.lastMergeTick = -1;
}

void AddBirth(const LineageEvent& birth) {
  if (view.phylogeny.kept == kPhylogenyBudget) MergeOldest(birth.tick);
  // Never so, by the bound above; were it so, the bug would be left out, and said to be.
  if (freeHead < 0) {
    ++lineage::unkept;
    return;
  }
  const std::int32_t parent = birth.parent == 0 ? -1 : PhylogenyNodeOf(birth.parent);
  const std::int32_t n = Take();
  LineageNode& node = Nodes()[n];
  node.number = birth.number;
  node.parentNumber = birth.parent;
  node.birthTick = birth.tick;
  node.parent = parent;
  std::memcpy(node.genes, birth.genes, sizeof node.genes);
  node.changedGene = birth.gene;
  node.delta = birth.delta;
  node.alive = true;
  if (parent >= 0) {
    LineageNode& p = Nodes()[parent];
    node.nextSibling = p.firstChild;
    p.firstChild = n;
    ++p.children;
    node.clade = p.clade;
  }
  Append(birth.number, n);
}

void AddDeath(std::uint64_t number) {
  const std::int32_t n = PhylogenyNodeOf(number);
  if (n < 0) return;
  Nodes()[n].alive = false;
  Prune(n);
}

int KeptOldestFirst(std::int32_t* into) {
  CloseUpOrder();
  for (int i = 0; i < orderCount; ++i) into[i] = order[i].node;
  return orderCount;
}

void CountLiving(const std::int32_t* oldestFirst, int kept) {
  LineageNode* nodes = Nodes();
  for (int i = 0; i < kept; ++i) nodes[oldestFirst[i]].living = nodes[oldestFirst[i]].alive;
  // The youngest first, so that each record has all its descendants' count
  // before it passes its own on.
  for (int i = kept - 1; i >= 0; --i) {
    const LineageNode& node = nodes[oldestFirst[i]];
    if (node.parent >= 0) nodes[node.parent].living += node.living;
  }
}

bool FoundsClade(std::int32_t node) {
  const std::int32_t clade = Nodes()[node].clade;
  return clade >= 0 && view.clades.clades[clade].node == node;
}

}  // namespace lineage
