// The kept state made anew from the table and the pages.
#include "population/derived_state.h"

#include "core/globals.h"
#include "platform/video.h"
#include "population/movement.h"

void RebuildDerivedState() {
  RebuildTurnLimits(bugs, population);
  RecountEmptyPixels();
}
