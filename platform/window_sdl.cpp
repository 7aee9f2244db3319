// The window backend: shows the visual page in a real SDL2 window at a monitor's
// 4:3 shape with the control panel beside it, and turns its key presses into PC
// key codes. The only files that know about SDL are this one and the panel's.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/keymap.h"
#include "platform/panel_local.h"
#include "platform/platform_local.h"
#include "platform/window_layout.h"

namespace window {
namespace {

using Clock = std::chrono::steady_clock;

bool videoUp = false;  // SDL's video stays up from the first window to the program's end
SDL_Window* sdlWindow = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* pageTexture = nullptr;    // the visual page, one texel per emulated pixel
SDL_Texture* scaledTexture = nullptr;  // the page enlarged by whole factors
int scaledX = 0, scaledY = 0;          // its factors
bool panelShown = false;
// A panel asked away at start (VANTREL_PANEL=off) leaves the bare picture, and
// a click on it brings the panel; once shown, hiding it leaves a tab instead.
bool panelEverShown = false;

bool dirty = true;               // the picture differs from what was last shown
int framesOwed = 0;              // frames the panel needs to answer the mouse
Clock::time_point lastPresent{};
Clock::duration presentCost{};   // how long a frame takes to show, smoothed over the last few
Clock::time_point lastPump{};
Clock::time_point titleAt{};

// The picture's view: fitted whole at 4:3 (zoom 0), or zoom whole screen pixels
// per emulated pixel, in both directions, with emulated (0, 0) at origin.
int zoom = 0;
int originX = 0, originY = 0;
constexpr int kMostZoom = 32;
// Where emulated (0, 0) was drawn and how large a pixel is, as last shown.
double shownX = 0, shownY = 0, pixelW = 1, pixelH = 1;
// A press on the picture: a click inspects, a drag pans.
bool leftDown = false, dragged = false;
int downX = 0, downY = 0, lastX = 0, lastY = 0;
constexpr int kDragDistance = 4;
// The tab a hidden panel leaves at the window's right edge, over the picture.
constexpr int kTabWidth = 14, kTabHeight = 44, kTabTop = 8;

Clock::duration frame = std::chrono::microseconds(16667);  // the display's refresh period
constexpr auto kSlowestFrame = std::chrono::milliseconds(500);
constexpr auto kPumpEvery = std::chrono::milliseconds(8);
constexpr auto kClockEvery = std::chrono::microseconds(100);  // between two readings of a running world's clock
constexpr int kMostPollsPerClock = 16;
int pollsPerClock = 1, pollsToClock = 1;
Clock::time_point lastClock{};
constexpr int kIdleWaitMs = 4;
constexpr int kFramesPerInput = 3;  // a press, a release and the answer to it

// The enlarged page as a render target, remade when the window's size asks for other factors.
bool EnsureScaledTexture(int factorX, int factorY) {
  if (scaledTexture != nullptr && factorX == scaledX && factorY == scaledY) return true;
  if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
  scaledTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    surface::width * factorX, surface::height * factorY);
  if (scaledTexture == nullptr) return false;
  SDL_SetTextureScaleMode(scaledTexture, SDL_ScaleModeLinear);
  scaledX = factorX;
  scaledY = factorY;
  return true;
}

void UploadPage() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(pageTexture, nullptr, &pixels, &pitch) != 0) return;
  const auto* page = reinterpret_cast<const std::uint8_t*>(surface::pages[surface::visualPage]);
  for (int y = 0; y < surface::height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* source = page + y * surface::width;
    for (int x = 0; x < surface::width; ++x) row[x] = 0xFF000000u | surface::palette[source[x]];
  }
  SDL_UnlockTexture(pageTexture);
}

WindowLayout CurrentLayout() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return LayOutWindow(w, h, surface::width, surface::height, panelShown);
}

// The picture's room: the window less the panel.
SDL_Rect Viewport(const WindowLayout& layout) { return {0, 0, layout.panel.x, layout.panel.h}; }

// A zoomed picture larger than its room covers it; a smaller one is centred.
void KeepInView(const SDL_Rect& v) {
  const auto fit = [](int origin, int size, int room) {
    if (size <= room) return (room - size) / 2;
    return std::clamp(origin, room - size, 0);
  };
  originX = fit(originX, surface::width * zoom, v.w);
  originY = fit(originY, surface::height * zoom, v.h);
}

// A followed bug is kept inside the middle half of a zoomed view: as it
// nears an edge the view moves with it (the page's view does the same).
void Follow(const SDL_Rect& v) {
  int x = 0, y = 0;
  if (!panel_contents::FollowedAt(x, y)) return;
  const auto keep = [](int origin, int at, int room) {
    const int centre = origin + at * zoom + zoom / 2, margin = room / 4;
    if (centre < margin) return origin + margin - centre;
    if (centre > room - margin) return origin - (centre - (room - margin));
    return origin;
  };
  originX = keep(originX, x, v.w);
  originY = keep(originY, y, v.h);
}

// Whole screen pixels per emulated pixel, nearest: every pixel a square block.
void DrawZoomed(const WindowLayout& layout) {
  const SDL_Rect v = Viewport(layout);
  Follow(v);
  KeepInView(v);
  const int c0 = std::max(0, -originX / zoom), r0 = std::max(0, -originY / zoom);
  const int c1 = std::min<int>(surface::width, (v.w - originX + zoom - 1) / zoom);
  const int r1 = std::min<int>(surface::height, (v.h - originY + zoom - 1) / zoom);
  const SDL_Rect source{c0, r0, c1 - c0, r1 - r0};
  const SDL_Rect target{originX + c0 * zoom, originY + r0 * zoom, (c1 - c0) * zoom, (r1 - r0) * zoom};
  SDL_RenderSetClipRect(renderer, &v);
  SDL_RenderCopy(renderer, pageTexture, &source, &target);
  SDL_RenderSetClipRect(renderer, nullptr);
  shownX = originX;
  shownY = originY;
  pixelW = pixelH = zoom;
}

// Whole factors with every pixel copied, then linear filtering to the picture's size.
void DrawPicture(const WindowLayout& layout) {
  if (zoom > 0) {
    DrawZoomed(layout);
    return;
  }
  shownX = layout.picture.x;
  shownY = layout.picture.y;
  pixelW = static_cast<double>(layout.picture.w) / surface::width;
  pixelH = static_cast<double>(layout.picture.h) / surface::height;
  const SDL_Rect target{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
  if (!EnsureScaledTexture(layout.prescaleX, layout.prescaleY) || SDL_SetRenderTarget(renderer, scaledTexture) != 0) {
    SDL_RenderCopy(renderer, pageTexture, nullptr, &target);  // no render targets: one plain step
    return;
  }
  SDL_RenderCopy(renderer, pageTexture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderCopy(renderer, scaledTexture, nullptr, &target);
}

// Never wider than the display: where the panel does not fit beside the
// picture, the picture gives it room.
void ResizeFor(bool withPanel, const WindowLayout& layout) {
  panelShown = withPanel;
  panelEverShown = panelEverShown || withPanel;
  int w = layout.picture.w, h = layout.picture.h;
  if (withPanel) {
    SDL_Rect usable{0, 0, w + kPanelWidth, kPanelMinHeight};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(sdlWindow)), &usable);
    w = std::min(w + kPanelWidth, usable.w);
    h = std::max(h, std::min(kPanelMinHeight, usable.h));
  }
  SDL_SetWindowSize(sdlWindow, w, h);
  dirty = true;
}

// The inspected bug's square outlined just outside it, over the picture.
void DrawOutline(const WindowLayout& layout) {
  int x = 0, y = 0;
  if (!panel_contents::InspectedAt(x, y)) return;
  const SDL_Rect v = Viewport(layout);
  const int left = static_cast<int>(std::floor(shownX + (x - 1) * pixelW)) - 2;
  const int top = static_cast<int>(std::floor(shownY + (y - 1) * pixelH)) - 2;
  const int right = static_cast<int>(std::ceil(shownX + (x + 2) * pixelW)) + 1;
  const int bottom = static_cast<int>(std::ceil(shownY + (y + 2) * pixelH)) + 1;
  SDL_RenderSetClipRect(renderer, &v);
  for (int ring = 0; ring < 2; ++ring) {
    const SDL_Rect box{left - ring, top - ring, right - left + 1 + 2 * ring, bottom - top + 1 + 2 * ring};
    SDL_SetRenderDrawColor(renderer, ring == 0 ? 255 : 0, ring == 0 ? 255 : 0, ring == 0 ? 255 : 0, 255);
    SDL_RenderDrawRect(renderer, &box);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

SDL_Rect TabRect(const WindowLayout& layout) { return {layout.panel.x - kTabWidth, kTabTop, kTabWidth, kTabHeight}; }

// A hidden panel's tab: a grey strip with an arrow pointing out of the edge.
void DrawTab(const WindowLayout& layout) {
  const SDL_Rect tab = TabRect(layout);
  SDL_SetRenderDrawColor(renderer, 90, 90, 100, 255);
  SDL_RenderFillRect(renderer, &tab);
  SDL_SetRenderDrawColor(renderer, 230, 230, 230, 255);
  const int cx = tab.x + 4, cy = tab.y + tab.h / 2;
  for (int i = 0; i < 5; ++i) SDL_RenderDrawLine(renderer, cx + i, cy - i, cx + i, cy + i);
}

void Present() {
  const auto start = Clock::now();
  UploadPage();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const WindowLayout layout = CurrentLayout();
  DrawPicture(layout);
  DrawOutline(layout);
  panel_contents::Request request = panel_contents::Request::kNone;
  if (layout.panel.w > 0) request = panel::Draw(layout.panel);
  else if (panelEverShown) DrawTab(layout);
  SDL_RenderPresent(renderer);
  panel_contents::Presented();
  lastPresent = Clock::now();
  // One slow frame (the window mapped, the display busy) must not stall the picture.
  presentCost = (presentCost * 3 + (lastPresent - start)) / 4;
  dirty = false;
  if (framesOwed > 0) {
    --framesOwed;
    dirty = true;
  }
  if (request == panel_contents::Request::kHide) ResizeFor(false, layout);
  if (request == panel_contents::Request::kFitPicture) {
    zoom = 0;
    dirty = true;
  }
}

// A running world gets a frame at most once per refresh of the display, and
// never more often than keeps showing it under about 1% of the time, so the
// picture cannot hold the world back (a frame in software GL takes the world
// several milliseconds, and at full speed its pictures are a blur anyway); but
// at least two a second, or the window would look frozen. A held or slowed
// world, or a hand on the panel, gets every refresh.
bool FrameDue(Clock::time_point now, bool worldRunning) {
  const bool everyRefresh = !worldRunning || framesOwed > 0 || panel_contents::WantsEveryFrame();
  const auto budget = everyRefresh ? Clock::duration{} : presentCost * 99;
  const auto interval = std::clamp<Clock::duration>(budget, frame, kSlowestFrame);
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

// Whole factors around the pointer, or around the followed bug while there
// is one (which so stays in view): the emulated pixel there stays there.
// Zoomed out to the fitted picture's own scale or below, the picture fits again.
void Zoom(int steps, int x, int y, const WindowLayout& layout) {
  int bugX = 0, bugY = 0;
  if (panel_contents::FollowedAt(bugX, bugY)) {
    x = static_cast<int>(std::lround(shownX + (bugX + 0.5) * pixelW));
    y = static_cast<int>(std::lround(shownY + (bugY + 0.5) * pixelH));
  }
  const double fitted = std::max(static_cast<double>(layout.picture.w) / surface::width,
                                 static_cast<double>(layout.picture.h) / surface::height);
  int next = zoom + (steps > 0 ? 1 : -1);
  if (zoom == 0) next = steps > 0 ? static_cast<int>(std::floor(fitted)) + 1 : 0;
  if (next <= fitted) next = 0;
  if (next == zoom) return;
  const double ex = (x - shownX) / pixelW, ey = (y - shownY) / pixelH;
  zoom = std::min(next, kMostZoom);
  if (zoom > 0) {
    originX = static_cast<int>(std::lround(x - ex * zoom));
    originY = static_cast<int>(std::lround(y - ey * zoom));
    KeepInView(Viewport(layout));
  }
  dirty = true;
  framesOwed = kFramesPerInput;
}

// A click on the picture inspects the bug under it.
void Clicked(int x, int y) {
  const double ex = (x - shownX) / pixelW, ey = (y - shownY) / pixelH;
  if (ex < 0 || ey < 0 || ex >= surface::width || ey >= surface::height) return;
  panel_contents::PictureClicked(static_cast<int>(ex), static_cast<int>(ey));
  dirty = true;
  framesOwed = kFramesPerInput;
}

// The pointer over the picture tells the panel where, for its tip on a bug.
void Hovered(int x, int y, const WindowLayout& layout) {
  const double ex = (x - shownX) / pixelW, ey = (y - shownY) / pixelH;
  const bool over = x < layout.panel.x && ex >= 0 && ey >= 0 && ex < surface::width && ey < surface::height;
  panel_contents::PictureHovered(over ? static_cast<int>(ex) : -1, over ? static_cast<int>(ey) : -1);
  if (over && panelShown) {
    dirty = true;
    framesOwed = std::max(framesOwed, 1);
  }
}

void OnPicture(const SDL_Event& event, const WindowLayout& layout) {
  switch (event.type) {
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      if (x < layout.panel.x && event.wheel.y != 0) Zoom(event.wheel.y, x, y, layout);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.x >= layout.panel.x) break;
      leftDown = true;
      dragged = false;
      downX = lastX = event.button.x;
      downY = lastY = event.button.y;
      break;
    case SDL_MOUSEMOTION:
      Hovered(event.motion.x, event.motion.y, layout);
      if (!leftDown) break;
      if (std::abs(event.motion.x - downX) + std::abs(event.motion.y - downY) > kDragDistance) dragged = true;
      if (dragged && zoom > 0) {
        panel_contents::PannedByHand();
        originX += event.motion.x - lastX;
        originY += event.motion.y - lastY;
        dirty = true;
        framesOwed = kFramesPerInput;
      }
      lastX = event.motion.x;
      lastY = event.motion.y;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !leftDown) break;
      leftDown = false;
      if (!dragged && event.button.x < layout.panel.x) Clicked(event.button.x, event.button.y);
      break;
    default: break;
  }
}

void OnMouse(const SDL_Event& event) {
  const WindowLayout layout = CurrentLayout();
  // With the panel hidden, a click on its tab brings it back.
  if (!panelShown && event.type == SDL_MOUSEBUTTONDOWN) {
    const SDL_Rect tab = TabRect(layout);
    const SDL_Point at{event.button.x, event.button.y};
    if (!panelEverShown || SDL_PointInRect(&at, &tab)) {
      ResizeFor(true, layout);
      return;
    }
  }
  if (panelShown && panel::TakeEvent(event, layout.panel)) {
    framesOwed = kFramesPerInput;
    dirty = true;
  }
  OnPicture(event, layout);
}

void Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: keyboard::RequestQuit(); break;
    case SDL_KEYDOWN: OnKey(event.key); break;
    case SDL_WINDOWEVENT: panel::TakeEvent(event, CurrentLayout().panel); dirty = true; break;
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
      OnMouse(event);
      break;
    default: break;
  }
}

// The title says what the panel says: both read the feed's one measure.
void UpdateTitle(Clock::time_point now) {
  if (now - titleAt < std::chrono::milliseconds(250)) return;
  char title[160];
  panel_contents::Title(title, sizeof title);
  SDL_SetWindowTitle(sdlWindow, title);
  titleAt = now;
}

bool userChoseDriver = false;

bool IsSet(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// A display named in the environment, or a video driver the user chose.
bool DisplayNamed(std::string& reason) {
  if (IsSet("SDL_VIDEODRIVER") || IsSet("WAYLAND_DISPLAY") || IsSet("DISPLAY")) return true;
  reason = "no window can be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

// Left to itself SDL falls back to a window nobody can see or type into, and
// asks Wayland even when there is none, which prints noise of its own.
bool ChooseVideoDriver(std::string& reason) {
  userChoseDriver = IsSet("SDL_VIDEODRIVER");
  if (!DisplayNamed(reason)) return false;
  if (userChoseDriver || IsSet("WAYLAND_DISPLAY")) return true;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

bool IsInvisible(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy";
}

// Shutting video down and starting it again for every world raced in SDL's X11
// driver now and then, so it is started once and left up until the program ends.
bool StartVideo(std::string& reason) {
  if (videoUp) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C is the console's to handle
  if (!ChooseVideoDriver(reason)) return false;
  ForgiveSendsToGoneWindows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no window can be opened (") + SDL_GetError() + ")";
    return false;
  }
  if (!userChoseDriver && IsInvisible(SDL_GetCurrentVideoDriver())) {
    reason = "no window can be opened (no display answered)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoUp = true;
  std::atexit(SDL_Quit);
  return true;
}

void DestroyWindow() {
  if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
  if (pageTexture != nullptr) SDL_DestroyTexture(pageTexture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
  scaledTexture = pageTexture = nullptr;
  renderer = nullptr;
  sdlWindow = nullptr;
  scaledX = scaledY = 0;
}

bool CreateWindow(std::string& reason) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const FirstWindow first =
      ChooseFirstWindow(usable.w, usable.h, surface::height, panel::shownAtStart);
  panelShown = first.panelShown;
  // Started hidden for want of room, the panel was still asked for: it leaves its tab.
  panelEverShown = panel::shownAtStart;
  sdlWindow = SDL_CreateWindow(surface::caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               first.width, first.height, SDL_WINDOW_RESIZABLE);
  if (sdlWindow != nullptr) renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_TARGETTEXTURE);
  if (sdlWindow != nullptr && renderer == nullptr) renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
  if (renderer != nullptr)
    pageTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    surface::width, surface::height);
  if (pageTexture != nullptr) {
    SDL_SetTextureScaleMode(pageTexture, SDL_ScaleModeNearest);
    return true;
  }
  reason = std::string("no window can be opened (") + SDL_GetError() + ")";
  DestroyWindow();
  return false;
}

}  // namespace

bool Open(std::string& reason) {
  if (!StartVideo(reason)) return false;
  // A window the display server refused once is asked for once more.
  if (!CreateWindow(reason) && !CreateWindow(reason)) return false;
  SDL_SetWindowMinimumSize(sdlWindow, 320, 240);
  SDL_DisplayMode display{};
  const bool knowsRate = SDL_GetWindowDisplayMode(sdlWindow, &display) == 0 && display.refresh_rate > 0;
  frame = std::chrono::microseconds(1'000'000 / (knowsRate ? display.refresh_rate : 60));
  panel::Open(sdlWindow, renderer);
  SDL_RaiseWindow(sdlWindow);
  SDL_SetWindowInputFocus(sdlWindow);
  lastPump = lastClock = Clock::now();
  titleAt = {};
  pollsPerClock = pollsToClock = 1;
  presentCost = {};
  zoom = 0;
  leftDown = false;
  // The panel lays itself out over its first frames: they are drawn now, before
  // the world runs, rather than taken from its first ticks.
  framesOwed = kFramesPerInput;
  do Present();
  while (dirty);
  // And the world's first frame as soon as it runs, not when the frame budget
  // of a world at full speed next allows one (the panel has laid itself out:
  // more frames at every refresh would cost a short run a share of its speed).
  framesOwed = 1;
  dirty = true;
  return true;
}

void Close() {
  panel::Close();
  DestroyWindow();
}

void Pump(std::uint64_t ticks, bool pictureChanged) {
  if (pictureChanged) {
    dirty = true;
    // Reading the clock after every tick of a fast world would cost it a share
    // of its speed of its own, so it is read only every few polls; few enough
    // that a world grown slow is looked at again within a fraction of a second.
    if (--pollsToClock > 0) return;
  }
  const auto now = Clock::now();
  SDL_Event event;
  if (pictureChanged) {
    const auto sinceClock = now - lastClock;
    if (sinceClock < kClockEvery / 2) pollsPerClock = std::min(pollsPerClock * 2, kMostPollsPerClock);
    else if (sinceClock > kClockEvery * 2) pollsPerClock = std::max(pollsPerClock / 2, 1);
    pollsToClock = pollsPerClock;
    lastClock = now;
    // Asking the display server every tick would cost more than the tick itself;
    // each ask costs tens of microseconds, and a key or a hand waits at most
    // half a frame.
    if (now - lastPump < kPumpEvery) return;
  } else if (SDL_WaitEventTimeout(&event, kIdleWaitMs) != 0) {
    Handle(event);
  }
  lastPump = now;
  while (SDL_PollEvent(&event) != 0) Handle(event);
  if (!pictureChanged && panel_contents::WantsFrame()) dirty = true;
  if (dirty && FrameDue(now, ticks > 0)) Present();
  UpdateTitle(now);
}

void AwaitEvent() {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, 100) != 0) Handle(event);
  while (SDL_PollEvent(&event) != 0) Handle(event);
  const auto now = Clock::now();
  if (panel_contents::WantsFrame()) dirty = true;
  if (dirty && FrameDue(now, false)) Present();
  UpdateTitle(now);
  if (keyboard::interrupted) keyboard::RequestQuit();
}

void Idle(std::int64_t microseconds) {
  SDL_Event event;
  const int ms = static_cast<int>(std::clamp<std::int64_t>(microseconds / 1000, 0, 10));
  if (SDL_WaitEventTimeout(&event, ms) != 0) Handle(event);
  while (SDL_PollEvent(&event) != 0) Handle(event);
  const auto now = Clock::now();
  if (panel_contents::WantsFrame()) dirty = true;
  if (dirty && FrameDue(now, false)) Present();
  UpdateTitle(now);
}

}  // namespace window

// Only the environment is asked: whether a named display answers is found out
// when the window opens.
bool ScreenAvailable(std::string& reason) { return window::DisplayNamed(reason); }
