// The panel's pictures as PNG files: the world's page, and the charts.
#include <cstdio>
#include <string>

#include "feed/chart_picture.h"
#include "feed/panel_feed.h"
#include "platform/files.h"
#include "platform/page_png.h"

namespace {

std::uint8_t chart[kChartWidth * kChartHeight * 3];

std::string NameOf(const char* what) {
  const FeedReadout& r = Feed().readout;
  char name[128];
  std::snprintf(name, sizeof name, "vantrel-seed%u-tick%lld%s", r.seed, static_cast<long long>(r.tick), what);
  return name;
}

}  // namespace

// Page 0 holds the world whatever the screen shows, so that the picture is
// always the lab's of the same tick.
void FeedScreenshot() {
  RefreshFeed();
  const std::string name = NameOf(".png");
  std::string message;
  if (WritePagePng(name, 0, message)) {
    std::printf("screenshot: %s\n", name.c_str());
    FeedSay("screenshot " + WholePath(name), false);
  } else {
    std::printf("screenshot failed: %s\n", message.c_str());
    FeedSay("no screenshot: " + message, true);
  }
  std::fflush(stdout);
}

void FeedChartPictures() {
  RefreshFeed();
  std::string message;
  for (int k = 0; k < kChartKinds; ++k) {
    const auto kind = static_cast<ChartKind>(k);
    DrawChartPicture(kind, chart);
    const std::string name = NameOf(("-" + std::string(ChartName(kind)) + ".png").c_str());
    if (!WriteRgbPng(name, kChartWidth, kChartHeight, chart, message)) {
      std::printf("charts not written: %s\n", message.c_str());
      std::fflush(stdout);
      FeedSay("charts not written: " + message, true);
      return;
    }
  }
  const std::string first = NameOf("-population-run.png");
  std::printf("charts written: %s and four more\n", first.c_str());
  std::fflush(stdout);
  FeedSay("wrote " + WholePath(first) + " and " + std::to_string(kChartKinds - 1) + " more charts", false);
}
