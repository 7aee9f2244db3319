// Where a world left the straight run of its seed and answers: the answers
// it was started with, and when a change of the settings in force branches it.
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_local.h"

bool SameSettings(const WorldParameters& a, const WorldParameters& b) {
  return a.standard == b.standard && a.multiplier == b.multiplier && a.rate == b.rate && a.restart == b.restart &&
         (a.restart || a.newCount == b.newCount);
}

WorldParameters StartedAnswers(const SnapshotOrigin& origin, const WorldParameters& world) {
  WorldParameters answers = world;
  if (!origin.branched) return answers;
  answers.standard = origin.standard;
  answers.multiplier = origin.multiplier;
  answers.rate = origin.rate;
  answers.restart = origin.restart;
  answers.newCount = origin.newCount;
  return answers;
}

void NoteSettingsChanged(SnapshotRun& run, const WorldParameters& before) {
  const WorldParameters now = WorldParametersInForce(run.initialBugs);
  SnapshotOrigin& origin = run.origin;
  if (!origin.branched) {
    if (SameSettings(before, now)) return;
    origin = {true, run.tick, before.standard, before.multiplier, before.rate, before.restart, before.newCount};
    return;
  }
  if (origin.tick == run.tick && SameSettings(StartedAnswers(origin, now), now)) origin = {};
}

void ChangeSettingsInForce(SnapshotRun& run, const WorldParameters& next) {
  const WorldParameters before = WorldParametersInForce(run.initialBugs);
  WorldParameters now = next;
  now.seed = before.seed;
  now.adapter = before.adapter;
  now.bugs = before.bugs;
  TakeWorldParameters(now);
  NoteSettingsChanged(run, before);
}
