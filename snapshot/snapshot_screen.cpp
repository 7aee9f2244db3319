// Stand-in until the display set-up offers the screen of an adapter.
#include "snapshot/snapshot_format.h"

// False means an adapter number outside 1 to 10, and screen is then left as the caller had it.
bool SnapshotScreenOf(std::int16_t adapter, SnapshotScreen& screen) {
  switch (adapter) {
    case 1: case 2: case 8: screen = {3, 320, 200, 3, 2, 3}; return true;
    case 3: case 9: screen = {1, 640, 350, 15, 5, 3}; return true;
    case 4: screen = {1, 640, 350, 3, 2, 3}; return true;
    case 5: screen = {3, 640, 350, 1, 1, 1}; return true;
    // The largest screen here; kSnapshotMaxBytes counts two pages of this size.
    case 6: screen = {1, 1024, 768, 255, 5, 3}; return true;
    case 7: screen = {0, 720, 348, 1, 1, 1}; return true;
    case 10: screen = {0, 720, 350, 1, 1, 1}; return true;
    default: return false;
  }
}
