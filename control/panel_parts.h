// Shared only among the desktop panel's files (control/panel_*.cpp): the
// parts of the panel each draws inside its ImGui window, and the small
// helpers they share. All of them read the feed as the last RefreshFeed left it.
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

// panel_charts.cpp: the population, food and turns charts and the genes' spread.
void Charts();
// panel_inspector.cpp: the inspected bug, and whether the view follows it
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

}  // namespace panel_parts
