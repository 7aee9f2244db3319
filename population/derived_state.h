// What the world keeps beside its table and its pages for speed, made anew
// from them: a world loaded from a file goes on exactly once this has run.
#pragma once

// Each slot's turn limits from its genes, each page's count of empty pixels
// from its pixels.
void RebuildDerivedState();
