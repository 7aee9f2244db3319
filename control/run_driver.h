// The interactive program: its settings, the set-up and the main loop.
#pragma once

#include <string>

#include "core/world_parameters.h"
#include "snapshot/snapshot.h"

// Reads VANTREL_ADAPTER, VANTREL_SEED, VANTREL_TPS, VANTREL_CPU, VANTREL_SAVE
// and VANTREL_PANEL; false with a one-line message naming the setting when one
// is invalid.
bool ReadSettings(std::string& message);
// Seeds the random source, asks the dialog's questions and starts the world
// they describe; when graphics mode cannot be entered the program ends with
// exit code 1. Returns the parameters of the world it started.
WorldParameters RunSetup();
// The entry point's whole work; returns the exit code. Where no window can
// open at all (no display), it ends at once with one line and exit code 1.
// With a load path the first world comes from that world file instead of the
// dialog; a bad file ends the program at once with one line and exit code 1.
// When VANTREL_SAVE names a file, the world is saved there as the program ends.
int RunProgram(const std::string& loadPath = "");
// The same for a first world that the caller started, began the timeline of
// (StartTimeline) and perhaps ran on (the web page's link with the answers, or
// to a moment), whose run record is run: the program goes on from it as from
// its own, and shows it held at its tick when the user holds the world.
int RunProgramFrom(const SnapshotRun& run);
// The page's way: a world that ends (Esc, Ctrl-C, or every bug dead with a
// restart asked for) stays on the page, held, with its timeline, until a new
// one is asked for; the desktop's way (the default) ends the program, after
// asking when a live change or branch kept in no file would go, or asks the
// dialog anew.
void KeepEndedWorlds(bool keep);
// The page's Save world, between two ticks: the running world kept as
// SaveWorldOf (control/run_requests.h) keeps it, at once, so that the page can
// read the file back in the same turn.
bool SaveWorldNow(std::string& said);
