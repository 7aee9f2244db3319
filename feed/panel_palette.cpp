// The panels' names, colours and help, once.
#include "feed/panel_palette.h"

namespace {

// Filled by position, so the entries must keep the order of FeedPalette's fields: two colours
// swapped would still compile. In the turn lists entry k is a heading advanced by k times 60
// degrees, so entry 4, at 240, reads "120 right". Adjacent literals join into one sentence and
// only the comma ends it; a comma lost between two rules would merge them and leave the last
// pointer null.
constexpr FeedPalette kPalette = {
    {"ahead", "60 left", "120 left", "back", "120 right", "60 right"},
    {0x1b9e77, 0xd95f02, 0x7570b3, 0xe7298a, 0x66a61e, 0xe6ab02},
    {"g1", "g2", "g3", "g4", "g5", "g6"},
    0x78c8ff,
    0xc878ff,
    0xa0a0a0,
    0x3a3a3a,
    0xffffff,
    0xffffff,
    0xffd666,
    {
        "Every tick each bug keeps its heading or turns by 60, 120 or 180 degrees at random, each turn "
        "weighted by 2 to the power of one of its genes (g1 ahead, g4 back), and steps on.",
        "It eats the bacteria under its 3x3 body, burns one unit of energy and grows older; a bug whose "
        "energy runs out dies.",
        "An old, well-fed bug splits in two, and each half changes one gene by 1: over the generations "
        "selection shapes how the bugs move.",
        "Bacteria come by chance every tick (the rate), more while fewer bugs live than the standard "
        "and fewer while more do, and settle mostly beside others.",
    },
    {
        "Esc ends the program; any other key shows the statistics page and turns its pages (EGA, "
        "IBM 8514, Hercules and VGA).",
        "A click on a bug inspects it; Follow keeps it in view when the picture is zoomed.",
        "The wheel over the picture zooms by whole factors around the pointer (around the followed bug "
        "while Follow is on); a drag pans.",
        "Pause holds the world; the timeline takes it back to any tick of its run.",
    },
};

}  // namespace

// Returns the one constant table, so the reference and its strings last as long as the program.
const FeedPalette& Palette() { return kPalette; }
