// The control panel drawn with Dear ImGui on the window's SDL renderer: the
// world's readouts and charts, pause, step, speed, screenshot, hide and save.
// It is worked with the mouse alone; keys stay the world's.
#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/page_png.h"
#include "platform/panel_local.h"
#include "platform/platform_local.h"

namespace panel {
namespace {

bool open = false;
bool mouseOver = false;  // the mouse was over the panel at its latest event
PanelReadout readout;
// The charts' values as drawn, so that the feed's own storage is only read.
float turnBars[6];

// The slider's scale: 10^exponent ticks per second, the top stop unbounded.
constexpr float kTopExponent = 6.0f;
constexpr float kUnlimited = 6.3f;

float SpeedExponent() {
  const std::int32_t cap = pacing::ticksPerSecondCap;
  return cap <= 0 ? kUnlimited : static_cast<float>(std::log10(static_cast<double>(cap)));
}

std::int32_t CapFor(float exponent) {
  if (exponent > kTopExponent + 0.05f) return 0;
  return std::clamp(static_cast<std::int32_t>(std::lround(std::pow(10.0, exponent))), 1, 1'000'000);
}

void Screenshot() {
  char name[96];
  std::snprintf(name, sizeof name, "vantrel-seed%u-tick%lld.png", readout.seed,
                static_cast<long long>(readout.tick));
  std::string message;
  if (WritePagePng(name, surface::visualPage, message))
    std::fprintf(stdout, "screenshot: %s\n", name);
  else
    std::fprintf(stdout, "screenshot failed: %s\n", message.c_str());
  std::fflush(stdout);
}

// The world kept in a file, as the run chooses it; the terminal says where.
void SaveWorld() {
  std::string said;
  const bool saved = saveAction(said);
  std::fprintf(stdout, saved ? "world saved: %s\n" : "world not saved: %s\n", said.c_str());
  std::fflush(stdout);
}

// Pause, step, screenshot, hide and save, two by two, at fixed places so that
// a hand (or a test) finds them where it found them last time.
Request Buttons() {
  const ImVec2 size(116, 24);
  if (ImGui::Button(paused ? "Resume" : "Pause", size)) {
    paused = !paused;
    stepPending = false;
  }
  ImGui::SameLine();
  ImGui::BeginDisabled(!paused);
  if (ImGui::Button("Step", size)) stepPending = true;
  ImGui::EndDisabled();
  if (ImGui::Button("Screenshot", size)) Screenshot();
  ImGui::SameLine();
  const Request request = ImGui::Button("Hide panel", size) ? Request::kHide : Request::kNone;
  ImGui::BeginDisabled(saveAction == nullptr);
  if (ImGui::Button("Save world", size)) SaveWorld();
  ImGui::EndDisabled();
  return request;
}

void SpeedSlider() {
  float exponent = SpeedExponent();
  char label[48];
  const std::int32_t cap = CapFor(exponent);
  if (cap == 0)
    std::snprintf(label, sizeof label, "unlimited");
  else
    std::snprintf(label, sizeof label, "at most %d ticks/s", cap);
  ImGui::SetNextItemWidth(-1);
  if (ImGui::SliderFloat("##speed", &exponent, 0.0f, kUnlimited, label, ImGuiSliderFlags_NoInput))
    PaceTicks(CapFor(exponent));
}

void Row(const char* name, const char* format, long long value) {
  ImGui::TextUnformatted(name);
  ImGui::SameLine(120);
  ImGui::Text(format, value);
}

void Readouts(long ticksPerSecond) {
  Row("Tick", "%lld", readout.tick);
  Row("Ticks/s", "%lld", paused ? 0 : ticksPerSecond);
  Row("Population", "%lld", readout.population);
  Row("Generation", "%lld", readout.generation);
  Row("Fissions", "%lld", readout.fissions);
  Row("Died", "%lld", readout.died);
  Row("Extinctions", "%lld", readout.extinctions);
  ImGui::TextUnformatted("Food");
  ImGui::SameLine(120);
  const double share = readout.screenPixels > 0 ? 100.0 * readout.food / readout.screenPixels : 0.0;
  ImGui::Text("%lld (%.1f%%)", static_cast<long long>(readout.food), share);
  ImGui::Text("Seed %u", readout.seed);
  ImGui::Text("Bugs %d  standard %d  multiplier %d", readout.bugs, readout.standard, readout.multiplier);
  if (readout.restart)
    ImGui::Text("Rate %d%%  restart if all die", readout.rate);
  else
    ImGui::Text("Rate %d%%  new after extinction %d", readout.rate, readout.newCount);
}

void History(const char* title, const PanelSeries& series, float top) {
  char overlay[64];
  const float last = series.count > 0 ? series.values[series.count - 1] : 0.0f;
  std::snprintf(overlay, sizeof overlay, "%s %.0f", title, last);
  float peak = top;
  for (int i = 0; i < series.count; ++i) peak = std::max(peak, series.values[i]);
  ImGui::PlotLines("##history", series.values, series.count, 0, overlay, 0.0f, peak * 1.05f,
                   ImVec2(ImGui::GetContentRegionAvail().x, 70));
}

// The mean turn probabilities as bars, with the even share of a bug that
// prefers no turn marked across them.
void TurnBars() {
  ImGui::TextUnformatted("Mean turn probability, 0..5 places");
  const bool alive = readout.population > 0;
  for (int k = 0; k < 6; ++k) turnBars[k] = alive ? static_cast<float>(readout.turn[k]) : 0.0f;
  constexpr float kTop = 1.0f;
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x, height = 70.0f;
  ImGui::PlotHistogram("##turns", turnBars, 6, 0, alive ? nullptr : "no bugs", 0.0f, kTop, ImVec2(width, height));
  const float y = corner.y + height * (1.0f - (1.0f / 6.0f) / kTop);
  ImGui::GetWindowDrawList()->AddLine(ImVec2(corner.x, y), ImVec2(corner.x + width, y),
                                      IM_COL32(255, 255, 255, 200), 1.0f);
}

void Charts() {
  char caption[80];
  std::snprintf(caption, sizeof caption, "From tick %lld, every %lld ticks",
                static_cast<long long>(readout.historyFromTick), static_cast<long long>(readout.ticksPerSample));
  ImGui::TextUnformatted(caption);
  ImGui::PushID("population");
  History("population", readout.populationHistory, 10.0f);
  ImGui::PopID();
  ImGui::PushID("food");
  History("food", readout.foodHistory, 10.0f);
  ImGui::PopID();
  TurnBars();
}

bool Inside(const ScreenRect& area, int x, int y) {
  return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

}  // namespace

void Open(SDL_Window* window, SDL_Renderer* renderer) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program keeps no files of its own
  io.LogFilename = nullptr;
  io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
  open = true;
  mouseOver = false;
}

void Close() {
  if (!open) return;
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
  // A hand over the picture leaves the panel as it is: frames go to a hand over
  // the panel, one that just left it (its highlight goes) and one that drags
  // what it took hold of there.
  return mouseOver || wasOver || ImGui::GetIO().WantCaptureMouse;
}

Request Draw(const ScreenRect& area, long ticksPerSecond) {
  if (!open) return Request::kNone;
  if (feed != nullptr) feed(readout);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(area.x), static_cast<float>(area.y)));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(area.w), static_cast<float>(area.h)));
  ImGui::Begin("##panel", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const Request request = Buttons();
  SpeedSlider();
  ImGui::Separator();
  Readouts(ticksPerSecond);
  ImGui::Separator();
  Charts();
  ImGui::End();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  return request;
}

}  // namespace panel
