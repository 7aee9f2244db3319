// RunSetup: the banner and the questions of the set-up dialog, then the world.
#include "bacteria/bacteria.h"
#include "control/control.h"
#include "platform/platform.h"

namespace {

constexpr const char* kBanner[] = {
    "",
    "VANTREL V1.0",
    "",
    "An artificial-life simulation after a published description of",
    "bugs whose six movement genes evolve as they graze on bacteria,",
    "split when old and well fed, and starve when they find no food.",
    "",
    "Written by the VANTREL team.",
    "",
};

// Asks until the answer lies in lo..hi; a refused answer is asked again
// on the next line without a message.
std::int32_t AskNumber(const char* prompt, std::int32_t lo, std::int32_t hi) {
  for (;;) {
    WriteText(prompt);
    const std::int32_t n = ReadNumber();
    SkipLine();
    if (lo <= n && n <= hi) return n;
  }
}

void RunDialog(std::uint8_t& population) {
  ClrScr();
  for (const char* line : kBanner) WriteLine(line);
  population = static_cast<std::uint8_t>(AskNumber("Initial number of bugs: ", 1, 100));
  replenishStandard = static_cast<std::int16_t>(AskNumber("Replenish standard: ", 1, 100));
  replenishMultiplier = static_cast<std::int16_t>(AskNumber("Replenish multiplier: ", 1, 49));
  replenishRate = static_cast<std::int16_t>(AskNumber("Replenish rate (%): ", 1, 100));
  WriteText("Restart if all die out? ");
  const std::string answer = ReadLine();
  restartIfAllDie = !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
  if (!restartIfAllDie)
    newCreatureCount = static_cast<std::int16_t>(AskNumber("Create how many new creatures? ", 1, 100));
}

}  // namespace

void RunSetup(std::int16_t& maxX, std::int16_t& maxY, std::int16_t& maxColor, std::uint8_t& population) {
  Randomize();
  SetWindowCaption("VANTREL \xe2\x80\x94 seed " + std::to_string(worldSeed));
  RunDialog(population);
  SetUpDisplay(maxX, maxY, maxColor);
  PopulateWorld();
}

void PopulateWorld() {
  for (int i = 1; i <= population; ++i) CreateBug(bugs[i], maxX, maxY);
  SeedBacteria(maxX, maxY);
}
