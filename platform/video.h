// The graphics adapter as the simulation sees it: a paged indexed-colour screen
// with the operations the world, the display set-up and the statistics page
// call. Nothing here knows about bugs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/adapters.h"

// World start: chooses the adapter that DetectGraph reports (the emulated hardware).
void SelectAdapter(std::int16_t driver);

// Display set-up: the selected adapter's driver number and its default mode.
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
// Display set-up: enters the mode (opening the window), clears both pages to 0,
// selects page 0 for drawing and showing, drawing colour = the mode's largest index.
void InitGraph(std::int16_t driver, std::int16_t mode, std::string_view path);
// Display set-up, after InitGraph: 0 on success, negative on failure.
std::int16_t GraphResult();
// Whoever reports a failed InitGraph: one line saying why.
const std::string& GraphErrorText();
// Run driver, before the dialog: false, with the reason, when no window can
// open here at all (no display is named), so that the program says so before
// it asks its questions. The headless and web backends always have a screen.
bool ScreenAvailable(std::string& reason);
// Run driver, at Esc and before a restart: leaves graphics mode and closes the
// window; InitGraph works again after.
void CloseGraph();

// Display set-up: the mode's largest column, row and colour index.
std::int16_t GetMaxX();
std::int16_t GetMaxY();
std::int16_t GetMaxColor();

// Display set-up and the statistics page: the page drawn on and read, and the
// page shown (0 or 1).
void SetActivePage(std::int16_t page);
void SetVisualPage(std::int16_t page);
// Statistics page: fills the active page with colour 0.
void ClearDevice();
// Statistics page: text in the built-in 8x8 font, top-left of the first cell
// at (x, y), in the drawing colour, clipped at the screen's edges.
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text);
// Replenishment, before each bacterium: how many pixels of the active page hold
// colour 0; kept up to date by every write, so asking is free.
std::int32_t EmptyPixelCount();
// The panel, whichever page is active: the same count for page 0 or 1.
std::int32_t PageEmptyPixelCount(std::int16_t page);
// Loading a kept world: counts both pages' empty pixels anew from the pixels.
void RecountEmptyPixels();

// Reports and the window: the colour the screen shows for an index (0xRRGGBB).
std::uint32_t PaletteColour(std::int16_t index);
// Reports: a page's pixels, row by row, width GetMaxX() + 1; reading changes nothing.
const std::uint8_t* PagePixels(std::int16_t page);
// Reports and tests: the page being shown.
std::int16_t VisualPage();
// World files, after InitGraph: replaces both pages of the current mode with
// saved pixels (GetMaxX() + 1 by GetMaxY() + 1 each, row by row) and counts
// their empty pixels afresh.
void RestorePages(const std::uint8_t* page0, const std::uint8_t* page1);

// Set-up: the fixed part of the window's title (the platform appends the
// measured speed); no effect without a window.
void SetWindowCaption(std::string_view caption);

// Feeding and the bacteria: the colour index last written at (x, y) on the
// active page; 0 beyond the screen.
std::int16_t GetPixel(std::int16_t x, std::int16_t y);
// Feeding, erasing and the bacteria: writes one pixel of the active page; a
// point beyond the screen is ignored.
void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
