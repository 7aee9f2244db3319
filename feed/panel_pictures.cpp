// The panel's pictures as PNG files: the world's page, and the charts; each a
// new file under the first free name of the world's seed and tick.
#include <cstdio>
#include <string>

#include "feed/chart_picture.h"
#include "feed/free_name.h"
#include "feed/panel_feed.h"
#include "platform/page_png.h"

namespace {

std::uint8_t chart[kChartWidth * kChartHeight * 3];

template <typename Write>
bool WritePicture(const char* ending, Write write, std::string& name, std::string& message) {
  const FeedReadout& r = Feed().readout;
  return WriteUnderFreeName(r.seed, r.tick, ending, write, name, message);
}

}  // namespace

// Page 0 holds the world whatever the screen shows, so that the picture is
// always the lab's of the same tick.
void FeedScreenshot() {
  RefreshFeed();
  std::string name, message;
  const auto write = [](const std::string& path, std::string& said) { return WriteNewPagePng(path, 0, said); };
  if (WritePicture(".png", write, name, message)) {
    std::printf("screenshot: %s\n", name.c_str());
    FeedSay("screenshot " + name, false);
  } else {
    std::printf("screenshot failed: %s\n", message.c_str());
    FeedSay("no screenshot: " + message, true);
  }
  std::fflush(stdout);
}

void FeedChartPictures() {
  RefreshFeed();
  std::string first, name, message;
  for (int k = 0; k < kChartKinds; ++k) {
    const auto kind = static_cast<ChartKind>(k);
    DrawChartPicture(kind, chart);
    const auto write = [](const std::string& path, std::string& said) {
      return WriteNewRgbPng(path, kChartWidth, kChartHeight, chart, said);
    };
    if (!WritePicture(("-" + std::string(ChartName(kind)) + ".png").c_str(), write, name, message)) {
      std::printf("charts not written: %s\n", message.c_str());
      std::fflush(stdout);
      FeedSay("charts not written: " + message, true);
      return;
    }
    if (k == 0) first = name;
  }
  std::printf("charts written: %s and four more\n", first.c_str());
  std::fflush(stdout);
  FeedSay("wrote " + first + " and 4 more charts", false);
}
