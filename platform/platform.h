// The machine as the simulation sees it: a paged indexed-colour screen, a text
// console and a keyboard that speaks PC key codes. Nothing here knows about bugs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- graphics

// Driver numbers as detection reports them.
constexpr std::int16_t kCga = 1, kMcga = 2, kEga = 3, kEga64 = 4, kEgaMono = 5,
                       kIbm8514 = 6, kHercMono = 7, kAtt400 = 8, kVga = 9, kPc3270 = 10;
constexpr std::int16_t kNoAdapter = -2;

// Chooses the adapter that DetectGraph reports (the emulated hardware).
// Called once by the settings reader at program start, and by tools; default VGA.
void SelectAdapter(std::int16_t driver);
// Looks up an adapter by its setting name ("vga", "cga", ..., "none").
// Returns false for an unknown name.
bool AdapterByName(std::string_view name, std::int16_t& driver);
// The accepted adapter names, for messages: "cga, mcga, ..., none".
const char* AdapterNameList();

// Display set-up: the selected adapter's driver number and its default mode.
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
// Display set-up: enters the mode (opening the window), clears both pages to 0,
// selects page 0 for drawing and showing, drawing colour = the mode's largest index.
void InitGraph(std::int16_t driver, std::int16_t mode, std::string_view path);
// 0 after a successful InitGraph, negative after a failed one.
std::int16_t GraphResult();
// One line saying why the last InitGraph failed.
const std::string& GraphErrorText();
// Run driver: leaves graphics mode and closes the window; InitGraph works again after.
void CloseGraph();

std::int16_t GetMaxX();
std::int16_t GetMaxY();
std::int16_t GetMaxColor();

void SetActivePage(std::int16_t page);
void SetVisualPage(std::int16_t page);
// Fills the active page with colour 0.
void ClearDevice();
// Text in the built-in 8x8 font, top-left of the first cell at (x, y), in the
// drawing colour, clipped at the screen's edges.
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text);
// How many pixels of the active page hold colour 0; kept up to date by every
// write, so asking is free.
std::int32_t EmptyPixelCount();

// The colour the screen shows for a colour index (0xRRGGBB), through the mode's palette.
std::uint32_t PaletteColour(std::int16_t index);

// Window extras, no effect without a window: the fixed part of the title (the
// platform appends the measured speed), and an upper bound on ticks per second
// (0 = unbounded), held by pacing the keyboard poll that follows each tick.
void SetWindowCaption(std::string_view caption);
void PaceTicks(std::int32_t ticksPerSecond);

// The pixel operations are on every bug's hot path, so they are inline over the
// framebuffer itself: a bounds test and one memory access.
namespace surface {
// A framebuffer cell. An enum rather than a plain byte: a byte store may alias
// any variable, which would make the compiler reload everything after each pixel.
enum class Pixel : std::uint8_t {};
extern Pixel* activePixels;          // the active page
// The active page's tally, two counts in one word so that a write updates both
// with one addition: the low 32 bits count its colour-0 pixels, the high 32
// bits its writes (the keyboard poll compares them to see whether anything
// was drawn since the last poll).
extern std::uint64_t* activeTally;
extern std::int32_t width, height;   // of the current mode (0 outside graphics mode)
constexpr std::uint64_t kOneWrite = std::uint64_t{1} << 32;
}  // namespace surface

// Colour index last written at (x, y) on the active page; 0 beyond the screen.
inline std::int16_t GetPixel(std::int16_t x, std::int16_t y) {
  if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(surface::width) ||
      static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(surface::height))
    return 0;
  return static_cast<std::uint8_t>(surface::activePixels[y * surface::width + x]);
}

// Writes one pixel of the active page; a point beyond the screen is ignored.
inline void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(surface::width) ||
      static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(surface::height))
    return;
  surface::Pixel& pixel = surface::activePixels[y * surface::width + x];
  const auto index = static_cast<std::uint8_t>(colour);
  const bool wasEmpty = pixel == surface::Pixel{0};
  // The empty count never leaves 0..width*height, so no carry reaches the write count.
  *surface::activeTally += surface::kOneWrite + static_cast<std::uint64_t>((index == 0) - wasEmpty);
  pixel = surface::Pixel{index};
}

// ---------------------------------------------------------------- console

// Program start: makes the terminal ready and routes Ctrl-C to an orderly end.
void InitConsole();
// Clears the terminal and homes the cursor; writes nothing when output is no terminal.
void ClrScr();
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
// ReadNumber's answer for input that is no whole number or lies beyond 32 bits;
// it is outside every range the dialog accepts.
constexpr std::int32_t kNotANumber = INT32_MIN;
// Skips blanks and line ends, then reads an optionally signed decimal number.
// End of input (or Ctrl-C) ends the program with exit code 0.
std::int32_t ReadNumber();
// Drops the rest of the typed line, its end included.
void SkipLine();
// The typed line without its end; the whole line is consumed.
std::string ReadLine();

// ---------------------------------------------------------------- keyboard

// True when a key code waits; never waits and consumes nothing. In graphics mode
// this is also where the window is refreshed.
bool KeyPressed();
// One key code, waiting for it if need be. Function and cursor keys give 0 and
// then their scan code.
std::uint8_t ReadKey();

// ---------------------------------------------------------------- clock

// A seed from the time of day.
std::uint32_t TimeOfDaySeed();
