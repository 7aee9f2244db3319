// The desktop panel's parts for the timeline's branches, a run to a tick, the
// New world form and the question before an end (panel_timeline.cpp,
// panel_world.cpp), drawn by panel_view.cpp's Draw in their places, over the
// panel's feed; each asks the run only through the feed's requests.
#pragma once

#include <imgui.h>

#include <string>

namespace panel_contents {

// 1234567 as "1,234,567".
std::string Thousands(long long v);

// panel_timeline.cpp
// The branches: where each left its parent and what changed there, the one
// the world is on, the one the charts overlay; a click moves the world.
void Branches();
// Run to tick N: the tick, set by steps, and the button; or how far a run is.
void RunTo();
// What the Apply button would do now, in the steering's heading: go on from
// the branch's end, or start a new branch (and which branch goes to make room).
const char* ChangeHeading();
// Undo: the edits not yet applied, or else the last change, back to the branch it left.
void UndoButton(bool editing, const ImVec2& size, bool& dropEdits);
// A chart's plot, as the overlay draws over it.
struct ChartArea {
  ImVec2 min, max;
  double t0, t1, v0, v1;
};
// The overlaid branch's range, taken into a chart's axes: its whole run (a
// band of population or food, or the turns), or its recent stretch.
void WidenForOverlayRun(bool food, double& t0, double& t1, double& lo, double& hi);
void WidenForOverlayTicks(double& t0, double& t1);
void WidenForOverlayRecent(bool food, double t0, double t1, double& lo, double& hi);
// Drawn over a chart, as outlines in the overlay's colour.
void DrawOverlayRun(const ChartArea& area, bool food);
void DrawOverlayRecent(const ChartArea& area, bool food);
void DrawOverlayTurns(const ChartArea& area);

// panel_world.cpp
// The panel's questions, at its top: while the program asks before Esc drops
// what no file keeps, End or Go on; before a new world drops it, Drop or Keep.
void Questions();
// The New world form: the six answers and the seed, each with its range, by steps; Start.
void NewWorldForm();
// New world or New seed pressed: asked first when the world holds what no file keeps.
void NewWorldPressed(bool sameSeed);
// What the title adds while the program asks before ending.
const char* TitleNote();

}  // namespace panel_contents
