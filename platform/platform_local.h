// Shared only inside platform/: the framebuffer's storage, the key queue, the
// console's files and its character source, the tick count, and the door to
// whichever window backend was linked in.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/page_view.h"

namespace surface {

constexpr std::int32_t kMaxWidth = 1024, kMaxHeight = 768;

// The framebuffer behind the pixel operations of video.h and the page view.
extern Pixel* activePixels;            // the active page
// The active page's count of colour-0 pixels, kept by every write (page_view.h).
extern std::uint32_t* activeEmpty;
extern std::int32_t width, height;     // of the current mode (0 outside graphics mode)

// One graphics mode of one driver.
struct Mode {
  std::int16_t driver, mode;
  std::int16_t width, height;
  std::int16_t maxColor;
};

// The mode's mode number for driver, or nullptr when the driver lacks it.
const Mode* FindMode(std::int16_t driver, std::int16_t mode);
// The default mode that detection reports for a driver.
std::int16_t DefaultMode(std::int16_t driver);
// Fills rgb[0..255] (0xRRGGBB) with the mode's palette; indices above its
// largest colour show in its largest colour.
void FillPalette(const Mode& mode, std::uint32_t rgb[256]);

// Each page has a few cells past the largest mode's last pixel, so that a
// pixel can be read as the low byte of a word anywhere on the page.
constexpr std::int32_t kPageCells = kMaxWidth * kMaxHeight + 8;
extern Pixel pages[2][kPageCells];
extern std::uint32_t emptyCount[2];    // per page; see activeEmpty
// Changes whenever the picture may have changed other than by a tick: a page
// cleared, text drawn, another page shown.
extern std::uint64_t pictureVersion;
extern std::int16_t visualPage;
extern std::uint32_t palette[256];
extern bool graphicsOpen;
extern std::string caption;            // fixed part of the window title

}  // namespace surface

namespace pacing {
extern std::uint64_t ticksDone;        // TickDone calls so far
extern std::int32_t ticksPerSecondCap; // 0 = unpaced
}  // namespace pacing

namespace keyboard {
// Queues one PC key code; a full queue drops the code.
void Push(std::uint8_t code);
// Queues 0 and then the scan code, as a function or cursor key arrives.
void PushExtended(std::uint8_t scanCode);
// The window was closed or Ctrl-C pressed: from now on every read answers Esc.
void RequestQuit();
bool QuitRequested();
// True when a key code is queued.
bool Waiting();
// Empties the queue and forgets a quit request (graphics mode was left).
void Clear();
// Set by the Ctrl-C handler; the keyboard turns it into a quit request.
extern volatile std::sig_atomic_t interrupted;
}  // namespace keyboard

namespace console {
// Where the terminal console reads and writes; tests point them at files.
extern std::FILE* in;
extern std::FILE* out;
// Called when input runs out; nullptr ends the program with exit code 0.
extern void (*endOfInputHook)();
// Written on a line of its own when input runs out, unless empty.
extern std::string endOfInputLine;

// What a console backend provides (console_terminal.cpp or console_web.cpp):
// the typed characters one at a time, for the reading rules of console.cpp.
constexpr int kEndOfInput = -1;
// The next typed character, once what was written is shown; kEndOfInput when
// input has run out or Ctrl-C was pressed.
int Get();
// Hands c back: the next Get returns it.
void Unget(int c);
// Input has run out: ends the program as the user asked.
[[noreturn]] void EndOfInput();
}  // namespace console

// What a window backend provides (window_sdl.cpp, window_null.cpp or window_web.cpp).
namespace window {
// Opens the window for the current mode; false with a reason when none can be.
bool Open(std::string& reason);
void Close();
// Called by every keyboard poll in graphics mode: takes in events and shows the
// visual page when a frame is due. ticks: world ticks since the previous poll;
// pictureChanged: whether anything may have been drawn since then. When
// nothing was, the backend may block briefly for the next event so that a key
// wait does not spin.
void Pump(std::uint64_t ticks, bool pictureChanged);
// Blocks until some event has arrived (ReadKey with an empty queue).
void AwaitEvent();
// Lets at most microseconds pass, answering the window's events meanwhile
// (the pacing of a slow world); may return sooner.
void Idle(std::int64_t microseconds);
// Before SDL's video starts, so that SDL keeps this handler as the one it found
// and puts it back when it quits: a late event to a window already destroyed
// no longer ends the program on X11 (x11_errors.cpp); once is enough.
void ForgiveSendsToGoneWindows();
}  // namespace window
