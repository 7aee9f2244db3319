// The desktop control panel's platform side: Dear ImGui on the window's SDL
// renderer, in the program's own 8x8 font, with the mouse the window hands it.
// What the panel holds is the program's (platform/panel.h, panel_contents).
#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include "platform/font8x8.h"
#include "platform/panel_local.h"

namespace panel {
namespace {

bool open = false;
bool mouseOver = false;  // the mouse was over the panel at its latest event
SDL_Window* sdlWindow = nullptr;

// The program's font: every glyph of the 8x8 font as a custom glyph of ImGui's
// atlas, so that the panel's text is pixel for pixel the statistics page's.
void BuildFont() {
  ImGuiIO& io = ImGui::GetIO();
  static const ImWchar kOnlySpace[] = {0x20, 0x20, 0};
  ImFontConfig config;
  config.SizePixels = 8.0f;
  config.GlyphRanges = kOnlySpace;
  config.PixelSnapH = true;
  ImFont* font = io.Fonts->AddFontDefault(&config);
  int ids[95];
  for (int c = 0; c < 95; ++c)
    ids[c] = io.Fonts->AddCustomRectFontGlyph(font, static_cast<ImWchar>(32 + c), 8, 8, 8.0f, ImVec2(0, 0));
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->Build();
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  for (int c = 0; c < 95; ++c) {
    const ImFontAtlasCustomRect* rect = io.Fonts->GetCustomRectByIndex(ids[c]);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool ink = (kFont8x8[c][y] & (0x80 >> x)) != 0;
        auto* p = reinterpret_cast<ImU32*>(pixels) + (rect->Y + y) * width + rect->X + x;
        *p = ink ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 255, 255, 0);
      }
  }
  font->FallbackChar = '?';
}

void Style() {
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 1);
  style.Colors[ImGuiCol_Text] = ImVec4(1, 1, 1, 1);
  style.ItemSpacing = ImVec2(4, 4);
  style.FramePadding = ImVec2(4, 3);
  style.WindowPadding = ImVec2(8, 8);
  style.WindowRounding = style.FrameRounding = style.GrabRounding = 0.0f;
}
bool Inside(const ScreenRect& area, int x, int y) {
  return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

void Render() {
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace

void Open(SDL_Window* window, SDL_Renderer* renderer) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program keeps no files of its own
  io.LogFilename = nullptr;
  io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
  Style();
  BuildFont();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
  sdlWindow = window;
  open = true;
  mouseOver = false;
  panel_contents::Opened();
}

void Close() {
  if (!open) return;
  panel_contents::Closed();
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  open = false;
}

bool TakeEvent(const SDL_Event& event, const ScreenRect& area) {
  if (!open) return false;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      ImGui_ImplSDL2_ProcessEvent(&event);
      return true;
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
      break;
    default:
      return false;  // keys and text belong to the world
  }
  ImGui_ImplSDL2_ProcessEvent(&event);
  const bool wasOver = mouseOver;
  if (event.type == SDL_MOUSEMOTION) mouseOver = Inside(area, event.motion.x, event.motion.y);
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
    mouseOver = Inside(area, event.button.x, event.button.y);
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
    panel_contents::PressedAt(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  // A hand over the picture leaves the panel as it is: frames go to a hand over
  // the panel, one that just left it (its highlight goes) and one that drags
  // what it took hold of there.
  return mouseOver || wasOver || ImGui::GetIO().WantCaptureMouse;
}

panel_contents::Request Draw(const ScreenRect& area) {
  if (!open) return panel_contents::Request::kNone;
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The backend reads the pointer from the display's global state, which a
  // pointer warped or moved by XTEST leaves as it was at the last button; the
  // window's own events know where it is.
  if (SDL_GetMouseFocus() == sdlWindow) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    ImGui::GetIO().MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
  }
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(area.x), static_cast<float>(area.y)));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(area.w), static_cast<float>(area.h)));
  ImGui::Begin("##panel", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const panel_contents::Request request = panel_contents::Draw();
  ImGui::End();
  Render();
  return request;
}

}  // namespace panel
