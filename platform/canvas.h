// The web page's canvas, beyond what every screen does (platform/video.h).
#pragma once

// The visual page drawn afresh on the canvas at the mode's own size, whatever
// the frame pacing, for a screenshot the page takes of it; false when no
// graphics mode is open.
bool PresentCanvasNow();
