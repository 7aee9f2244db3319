// Feeding, drawing and erasing: the only places where bugs touch the screen.
#pragma once

#include <cstdint>

#include "population/bug.h"

// Eats the food under the body, then paints it (colour 4 while energy is 0).
void FeedAndDrawBug(Bug& bug);
// First drawing after a set-up: slots 1..count eat and are painted in bugColor.
void DrawAllBugs(BugTable& table, std::uint8_t count);
// Clears the body's nine pixels to colour 0.
void EraseBug(Bug& bug);
