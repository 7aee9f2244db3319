// Shared only inside platform/: the framebuffer behind the pixel operations, the
// key queue, and the door to whichever window backend was linked in.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace surface {

constexpr std::int32_t kMaxWidth = 1024, kMaxHeight = 768;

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

extern Pixel pages[2][kMaxWidth * kMaxHeight];
extern std::uint64_t tally[2];  // per page; see activeTally
// Pixel writes on both pages so far (and page flips), for the keyboard poll.
std::uint64_t WritesSoFar();
extern std::int16_t visualPage;
extern std::uint32_t palette[256];
extern bool graphicsOpen;
extern std::string caption;            // fixed part of the window title
extern std::int32_t ticksPerSecondCap; // 0 = unpaced

}  // namespace surface

namespace keyboard {
// Queues one PC key code; a full queue drops the code.
void Push(std::uint8_t code);
// Queues 0 and then the scan code, as a function or cursor key arrives.
void PushExtended(std::uint8_t scanCode);
// The window was closed or Ctrl-C pressed: from now on every read answers Esc.
void RequestQuit();
bool QuitRequested();
// Empties the queue and forgets a quit request (graphics mode was left).
void Clear();
// Set by the Ctrl-C handler; the keyboard turns it into a quit request.
extern volatile std::sig_atomic_t interrupted;
}  // namespace keyboard

namespace console {
// Where the dialog reads and writes; tests point them at files.
extern std::FILE* in;
extern std::FILE* out;
}  // namespace console

// One physical key press translated to PC key codes: none, one, or 0 and a scan code.
struct KeyCodes {
  int count;
  std::uint8_t code[2];
  bool quit;  // Ctrl-C: end the program as Esc would
};
// usage: the USB HID usage of the key (as SDL numbers its scancodes); symbol: the
// character the keyboard layout puts on it unshifted, or 0.
KeyCodes TranslateKey(int usage, int symbol, bool shift, bool ctrl, bool capsLock, bool numLock);

// What a window backend provides (window_sdl.cpp or window_null.cpp).
namespace window {
// Opens the window for the current mode; false with a reason when none can be.
bool Open(std::string& reason);
void Close();
// Called by every keyboard poll in graphics mode: takes in events and shows the
// visual page when a frame is due. worldAdvanced says whether anything was
// drawn since the previous poll; when not, the backend may block briefly for
// the next event so that a key wait does not spin.
void Pump(bool worldAdvanced);
// Blocks until some event has arrived (ReadKey with an empty queue).
void AwaitEvent();
}  // namespace window
