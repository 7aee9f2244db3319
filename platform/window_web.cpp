// The web backend: shows the visual page on the page's canvas and turns the
// page's key events into PC key codes; what the page's buttons ask of the
// world goes through the panel's feed (web/web_main.cpp). The program keeps
// its own loop; at every frame it shows, and at least every few tens of
// milliseconds between frames, it hands the browser a turn (through
// Asyncify), so the tab stays alive while the world runs. The only file that
// knows about the canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/keymap.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/platform_local.h"
#include "platform/polled_clock.h"
#include "platform/window_layout.h"

// What the page (web/hooks.js) does for the program.
EM_JS(void, PageOpenScreen, (int width, int height), { Module.page.openScreen(width, height); });
EM_JS(void, PageCloseScreen, (), { Module.page.closeScreen(); });
EM_JS(void, PagePresent, (const void* pixels, int bytes), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + bytes));
});
EM_JS(void, PageLayScreen, (int width, int height, int prescaleX, int prescaleY), {
  Module.page.layScreen(width, height, prescaleX, prescaleY);
});
EM_JS(void, PageSetCaption, (const char* text), { Module.page.setCaption(UTF8ToString(text)); });
EM_JS(void, PageSetRate, (int ticksPerSecond), { Module.page.setRate(ticksPerSecond); });
EM_ASYNC_JS(void, PageYield, (), { await Module.page.yieldToBrowser(); });
EM_ASYNC_JS(void, PageWaitEvent, (int milliseconds), { await Module.page.waitEvent(milliseconds); });

namespace window {
namespace {

// The visual page through the palette, as the canvas takes it: bytes R, G, B, A.
std::uint32_t frame[surface::kMaxWidth * surface::kMaxHeight];

constexpr double kFrameMs = 1000.0 / 60;    // the display's refresh
constexpr double kSlowestFrameMs = 100;
constexpr int kIdleWaitMs = 8;  // a key wait looks at the keys this often

bool dirty = true;
double lastPresent = 0;
double lastTurn = 0;   // when the browser last had its turn
double frameCost = 0;  // the world's time a frame takes: drawing it and the browser's turn, smoothed
double rateStart = 0;
long ticksThisSecond = 0;
std::string shownCaption;
PolledClock clock;

void Present(double now) {
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t rgb = surface::palette[i];
    colours[i] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  }
  const auto* page = reinterpret_cast<const std::uint8_t*>(surface::pages[surface::visualPage]);
  const int count = surface::width * surface::height;
  for (int i = 0; i < count; ++i) frame[i] = colours[page[i]];
  PagePresent(frame, count * 4);
  lastPresent = now;
  dirty = false;
}

void UpdateCaption(double now) {
  if (surface::caption != shownCaption) {
    shownCaption = surface::caption;
    PageSetCaption(shownCaption.c_str());
  }
  if (now - rateStart < 1000) return;
  PageSetRate(static_cast<int>(ticksThisSecond * 1000.0 / (now - rateStart) + 0.5));
  rateStart = now;
  ticksThisSecond = 0;
}

// Frames come at the display's rate, but no more often than keeps their cost
// under an eighth of the time, so the picture cannot hold the world back much;
// at full speed, where the picture is a blur anyway, under a fiftieth; and at
// least ten a second, or the page would look frozen (at full speed that is
// what the fiftieth gives: a frame and its turn take about 2 ms).
double FrameInterval(bool fullSpeed) {
  return std::clamp(frameCost * (fullSpeed ? 49 : 8), kFrameMs, kSlowestFrameMs);
}

// Nothing moves (a page waits for a key, or the world is held): the wait for
// the page's events is the browser's turn.
void Wait() {
  PageWaitEvent(kIdleWaitMs);
  const double now = lastTurn = clock.ReadNow();
  if (dirty && now - lastPresent >= FrameInterval(false)) Present(now);
  UpdateCaption(now);
}

}  // namespace

bool Open(std::string& /*reason*/) {
  PageOpenScreen(surface::width, surface::height);
  clock = PolledClock();
  lastTurn = rateStart = clock.Now();
  ticksThisSecond = 0;
  frameCost = 0;
  UpdateCaption(rateStart);
  Present(rateStart);
  return true;
}

void Close() { PageCloseScreen(); }

void Pump(std::uint64_t ticks, bool pictureChanged) {
  if (surface::visualPage == 0) ticksThisSecond += static_cast<long>(ticks);  // page 1 is the statistics
  if (!pictureChanged) {
    Wait();
    return;
  }
  dirty = true;
  if (!clock.Read()) return;
  // A slow world may go several frame intervals between frames, never that
  // long without a turn.
  const double start = clock.Now();
  const bool frameDue = start - lastPresent >= FrameInterval(TicksPerSecondCap() == 0);
  if (!frameDue && start - lastTurn < kBrowserTurnMs) return;
  if (frameDue) Present(start);
  UpdateCaption(start);
  // The browser paints the frame and delivers the keys in its turn.
  PageYield();
  lastTurn = clock.ReadNow();
  if (frameDue) frameCost = (frameCost * 3 + (lastTurn - start)) / 4;
}

void AwaitEvent() {
  PageWaitEvent(100);
  const double now = emscripten_get_now();
  if (dirty && now - lastPresent >= kFrameMs) Present(now);
}

}  // namespace window

// The page's canvas is always there.
bool ScreenAvailable(std::string& /*reason*/) { return true; }

// The room the page has for the screen, in device pixels: the picture's size
// and its whole factors, by the same rule as the desktop window's.
extern "C" EMSCRIPTEN_KEEPALIVE void WebFitScreen(int width, int height) {
  const WindowLayout layout = LayOutWindow(width, height, surface::width, surface::height, false);
  PageLayScreen(layout.picture.w, layout.picture.h, layout.prescaleX, layout.prescaleY);
}

bool PresentCanvasNow() {
  if (!surface::graphicsOpen) return false;
  window::Present(emscripten_get_now());
  return true;
}

// A key pressed on the page, as its USB HID usage (from KeyboardEvent.code) and
// the character the layout gives it (from KeyboardEvent.key, or 0). True when
// the key means something to the program, so that the page keeps it from the browser.
extern "C" EMSCRIPTEN_KEEPALIVE int WebKeyDown(int usage, int character, int shift, int ctrl, int capsLock,
                                               int numLock) {
  // The layout has already applied Shift to a non-letter; a letter takes it from the key table.
  const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
  const int symbol = letter ? (character | 0x20) : character;
  const KeyCodes codes = TranslateKey(usage, symbol, letter && shift, ctrl, capsLock, numLock);
  if (codes.quit) keyboard::RequestQuit();
  if (codes.count == 1) keyboard::Push(codes.code[0]);
  if (codes.count == 2) keyboard::PushExtended(codes.code[1]);
  return codes.quit || codes.count > 0;
}
