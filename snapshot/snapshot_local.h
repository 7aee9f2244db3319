// Shared only inside snapshot/: the running world as a world image and back,
// for the world files and for the images kept in memory, and when two
// worlds' settings are the same.
#pragma once

#include "snapshot/snapshot.h"
#include "snapshot/snapshot_format.h"

// The world as it stands between two ticks; the pages point at the screen's own.
void ImageOfWorld(const SnapshotRun& run, WorldImage& image);
// Installs an image of a world in the graphics mode already entered for it.
void InstallImage(const WorldImage& image, SnapshotRun& run);
// The same settings for every tick to come: the replenishment and the
// restart, and the number of new bugs unless a restart leaves it unread.
bool SameSettings(const WorldParameters& a, const WorldParameters& b);
