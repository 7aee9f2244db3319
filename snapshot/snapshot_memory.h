// The running world kept in memory and put back, without files: the window's
// timeline keeps many of these, so they are plain copies, cheap to make.
#pragma once

#include <cstddef>
#include <cstdint>

#include "snapshot/snapshot.h"

// The bytes an image of the running world takes (its screen and its bugs).
std::size_t WorldImageBytes();
// Copies the world as it stands between two ticks into buffer, which holds at
// least WorldImageBytes(); returns the bytes used.
std::size_t KeepWorldImage(const SnapshotRun& run, std::uint8_t* buffer);
// The tick an image kept by KeepWorldImage was taken at.
std::uint64_t KeptImageTick(const std::uint8_t* buffer);
// Puts a world kept by KeepWorldImage back, in the graphics mode of the same
// world (the run's own), exactly as it was.
void InstallKeptImage(const std::uint8_t* buffer, SnapshotRun& run);
