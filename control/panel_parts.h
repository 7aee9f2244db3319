// Shared only among the desktop panel's files (control/panel_*.cpp): the
// parts of the panel each draws inside its ImGui window, in the places
// panel_view.cpp's Draw gives them, and the small helpers they share. All of
// them read the feed as the last RefreshFeed left it, and ask the run only
// through the feed's requests.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>

namespace panel_parts {

// 0xRRGGBB as ImGui's colour; alpha 0..255.
ImU32 Rgb(std::uint32_t rgb, int alpha = 255);
// A small square of colour, the next item on the same line.
void Swatch(ImU32 colour);
// 1234567 as "1,234,567".
std::string Thousands(long long v);
// text in lines of at most `columns` characters: broken at spaces, and a word
// longer than a line (a file's path) after a '/', '-' or '.' or, failing
// that, anywhere.
std::string Wrapped(const char* text, int columns);

// A chart's plot: its area on the window and the ranges its axes span (the
// feed's marks, which take in the overlaid branch too).
struct Plot {
  ImVec2 min, max;
  double t0, t1, v0, v1;
  float X(double t) const { return min.x + static_cast<float>((t - t0) / (t1 - t0)) * (max.x - min.x); }
  float Y(double v) const { return max.y - static_cast<float>((v - v0) / (v1 - v0)) * (max.y - min.y); }
};

// panel_charts.cpp: the population, food and turns charts and the genes' spread.
void Charts();
// panel_overlay.cpp: the overlaid branch drawn on a chart, as outlines in
// the palette's overlay colour: its whole run (a band of population or food)
// or its recent stretch, drawn before the world's own, which so shows where
// the two are one; its turns, over the world's stacked turns.
void DrawOverlayRun(const Plot& p, bool food);
void DrawOverlayRecent(const Plot& p, bool food);
void DrawOverlayTurns(const Plot& p);
// panel_picked_bug.cpp: the inspected bug, and whether the view follows it
// (from each bug picked until a drag lets it go).
void Inspected();
bool Following();
void Follow(bool on);
// panel_help.cpp: the rules, this adapter's colours and the keys, in place of the rest.
void Help();
// panel_film.cpp: Record film, and the film's frames as the window shows them.
void FilmButton();
void FilmFrame();
void StopFilm();
bool FilmRecording();
bool FilmFrameDue();
// panel_message.cpp: what the latest action said, over the panel's foot;
// whether the panel as last drawn shows a message no longer due (which a
// frame takes away); and that a frame was shown without the panel.
void Message();
bool MessageChanging();
void MessageNotDrawn();

// panel_timeline.cpp: the branches (where each left its parent and what
// changed there, the one the world is on, the one the charts overlay; a click
// moves the world), and Run to tick N (the tick, set by steps, and the
// button; or how far a run is).
void Branches();
void RunTo();
// What the Apply button would do now, in the steering's heading: go on from
// the branch's end, or start a new branch (and which branch goes to make room).
const char* ChangeHeading();
// Undo: the edits not yet applied, or else the last change, back to the branch it left.
void UndoButton(bool editing, const ImVec2& size, bool& dropEdits);

// panel_world.cpp: the panel's questions, at its top (while the program asks
// before Esc drops what no file keeps, End or Go on; before a new world drops
// it, Drop or Keep); the New world form (the six answers and the seed, each
// with its range, by steps; Start); New world or New seed pressed, asked first
// when the world holds what no file keeps; what the title adds while the
// program asks before ending.
void Questions();
void NewWorldForm();
void NewWorldPressed(bool sameSeed);
const char* TitleNote();

}  // namespace panel_parts
