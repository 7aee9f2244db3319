// The window backend: shows the visual page in a real SDL2 window at a monitor's
// 4:3 shape, and turns its key presses into PC key codes. The only file that
// knows about SDL.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/keymap.h"
#include "platform/platform_local.h"

namespace window {
namespace {

using Clock = std::chrono::steady_clock;

SDL_Window* sdlWindow = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

bool dirty = true;               // the picture differs from what was last shown
Clock::time_point lastPresent{};
Clock::duration presentCost{};   // how long a frame takes to show, smoothed over the last few
Clock::time_point lastPump{};
Clock::time_point rateStart{};
long ticksThisSecond = 0;

Clock::duration frame = std::chrono::microseconds(16667);  // the display's refresh period
constexpr auto kSlowestFrame = std::chrono::milliseconds(500);
constexpr auto kPumpEvery = std::chrono::milliseconds(2);
constexpr int kIdleWaitMs = 4;

// Largest 4:3 rectangle in the window, with an integer vertical scale where one fits.
SDL_Rect PictureRect() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  int ph = std::min(h, w * 3 / 4);
  if (ph >= surface::height) ph = ph / surface::height * surface::height;
  const int pw = ph * 4 / 3;
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void Present() {
  const auto start = Clock::now();
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    const auto* page = reinterpret_cast<const std::uint8_t*>(surface::pages[surface::visualPage]);
    for (int y = 0; y < surface::height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      const std::uint8_t* source = page + y * surface::width;
      for (int x = 0; x < surface::width; ++x) row[x] = 0xFF000000u | surface::palette[source[x]];
    }
    SDL_UnlockTexture(texture);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect target = PictureRect();
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);
  lastPresent = Clock::now();
  // One slow frame (the window mapped, the display busy) must not stall the picture.
  presentCost = (presentCost * 3 + (lastPresent - start)) / 4;
  dirty = false;
}

// A frame at most once per refresh of the display, and never more often than
// keeps showing it under about 2% of the time, so the picture cannot hold the
// world back; but at least two a second, or the window would look frozen.
bool FrameDue(Clock::time_point now) {
  const auto interval = std::clamp<Clock::duration>(presentCost * 48, frame, kSlowestFrame);
  return now - lastPresent >= interval;
}

void OnKey(const SDL_KeyboardEvent& key) {
  const Uint16 mod = key.keysym.mod;
  const KeyCodes codes = TranslateKey(key.keysym.scancode, key.keysym.sym, (mod & KMOD_SHIFT) != 0,
                                      (mod & KMOD_CTRL) != 0, (mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0);
  if (codes.quit) keyboard::RequestQuit();
  if (codes.count == 1) keyboard::Push(codes.code[0]);
  if (codes.count == 2) keyboard::PushExtended(codes.code[1]);
}

void Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: keyboard::RequestQuit(); break;
    case SDL_KEYDOWN: OnKey(event.key); break;
    case SDL_WINDOWEVENT: dirty = true; break;
    default: break;
  }
}

void UpdateTitle(Clock::time_point now) {
  if (now - rateStart < std::chrono::seconds(1)) return;
  const double seconds = std::chrono::duration<double>(now - rateStart).count();
  const long rate = static_cast<long>(ticksThisSecond / seconds + 0.5);
  const std::string title = surface::caption + " \xe2\x80\x94 " + std::to_string(rate) + " ticks/s";
  SDL_SetWindowTitle(sdlWindow, title.c_str());
  rateStart = now;
  ticksThisSecond = 0;
}

bool userChoseDriver = false;

bool IsSet(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Left to itself SDL falls back to a window nobody can see or type into, and
// asks Wayland even when there is none, which prints noise of its own.
bool ChooseVideoDriver(std::string& reason) {
  userChoseDriver = IsSet("SDL_VIDEODRIVER");
  if (userChoseDriver || IsSet("WAYLAND_DISPLAY")) return true;
  if (!IsSet("DISPLAY")) {
    reason = "no window can be opened (DISPLAY is not set)";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

bool IsInvisible(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy";
}

}  // namespace

bool Open(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C is the console's to handle
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels
  if (!ChooseVideoDriver(reason)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no window can be opened (") + SDL_GetError() + ")";
    return false;
  }
  if (!userChoseDriver && IsInvisible(SDL_GetCurrentVideoDriver())) {
    reason = "no window can be opened (no display answered)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  sdlWindow = SDL_CreateWindow(surface::caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                               720, SDL_WINDOW_RESIZABLE);
  if (sdlWindow != nullptr) renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
  if (renderer != nullptr)
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                surface::width, surface::height);
  if (texture == nullptr) {
    reason = std::string("no window can be opened (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(sdlWindow, 320, 240);
  SDL_DisplayMode display{};
  const bool knowsRate = SDL_GetWindowDisplayMode(sdlWindow, &display) == 0 && display.refresh_rate > 0;
  frame = std::chrono::microseconds(1'000'000 / (knowsRate ? display.refresh_rate : 60));
  SDL_RaiseWindow(sdlWindow);
  SDL_SetWindowInputFocus(sdlWindow);
  rateStart = lastPump = Clock::now();
  ticksThisSecond = 0;
  presentCost = {};
  Present();
  return true;
}

void Close() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
  texture = nullptr;
  renderer = nullptr;
  sdlWindow = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Pump(std::uint64_t ticks, bool pictureChanged) {
  const auto now = Clock::now();
  SDL_Event event;
  ticksThisSecond += static_cast<long>(ticks);
  if (pictureChanged) {
    dirty = true;
    // Asking the display server every tick would cost more than the tick itself.
    if (now - lastPump < kPumpEvery) return;
  } else if (SDL_WaitEventTimeout(&event, kIdleWaitMs) != 0) {
    Handle(event);
  }
  lastPump = now;
  while (SDL_PollEvent(&event) != 0) Handle(event);
  if (dirty && FrameDue(now)) Present();
  UpdateTitle(now);
}

void AwaitEvent() {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, 100) != 0) Handle(event);
  while (SDL_PollEvent(&event) != 0) Handle(event);
  if (dirty && FrameDue(Clock::now())) Present();
  if (keyboard::interrupted) keyboard::RequestQuit();
}

}  // namespace window
