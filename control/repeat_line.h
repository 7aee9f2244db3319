// The line the program leaves in the terminal when it ends, so that the world
// can be run again.
#pragma once

#include <string>

// "seed 42, answers 10 50 10 100 n 20" (after a "y" to the restart question
// the last answer is not asked, and not given), of the world on the timeline.
// A world changed live says so and when, since its answers alone no longer
// repeat it; one loaded from a branched world's file gives the answers it was
// started with, the tick it branched at and what it was loaded with.
std::string RepeatLine();
