/*
 * Holds the fixed texts that the page's own panels show, each paired with the key the page's
 * elements name it by. TextKeyed scans this table for a key, and TextsJson sends every pair to the
 * page with the layout. IntervalText and the comparison and What if tables also take the dash
 * keyed "none" and "notYet" from here. A key with no row gives an empty text.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/translatable.h"

// The texts the page's own parts show, beside the window's picture and
// controls: the lecture controls, the analysis panel and its chart, the
// message box. The page's elements name their text by its key. The page's
// script takes every text it shows from the core, from here or from the
// window's own tables.
namespace waitline::web {

// A key and its possibly translated text. Both are views into literals or translation tables, so a
// row owns nothing.
struct PageText {
    std::string_view key;
    std::string_view text;
};

// The order of rows affects only the order of members in the layout's "texts" object. Lookup takes
// the first row with a matching key, so each key must appear once. The "none" dash is the one text
// not marked for translation. The %1 and %2 in "choices" and "running" stay as written here.
inline constexpr auto kPageTexts = std::to_array<PageText>({
    {"lectureControls", WAITLINE_TR("Page", "Lecture controls")},
    {"speed", WAITLINE_TR("Page", "Speed")},
    {"step", WAITLINE_TR("Page", "Step")},
    {"analysis", WAITLINE_TR("Page", "Analysis")},
    {"statistics", WAITLINE_TR("Page", "Statistics")},
    {"measure", WAITLINE_TR("Page", "Measure")},
    {"simulated", WAITLINE_TR("Page", "Simulated")},
    {"interval", WAITLINE_TR("Page", "95 % interval")},
    {"theory", WAITLINE_TR("Page", "Theory")},
    {"chart", WAITLINE_TR("Page", "Mean time in the system: its running mean, its 95 % interval and the theory")},
    {"ok", WAITLINE_TR("Page", "OK")},
    {"choose", WAITLINE_TR("Page", "choose")},
    // %1: the name of an editable box.
    {"choices", WAITLINE_TR("Page", "%1: choices")},
    {"notYet", WAITLINE_TR("Page", "not yet available")},
    {"none", "\u2014"},
    {"chartTime", WAITLINE_TR("Page", "simulated seconds")},
    {"chartSeconds", WAITLINE_TR("Page", "seconds")},
    {"chartMean", WAITLINE_TR("Page", "running mean")},
    {"chartBand", WAITLINE_TR("Page", "95 % interval")},
    {"chartTheory", WAITLINE_TR("Page", "theory")},
    {"whatIf", WAITLINE_TR("Page", "What if")},
    {"sweep", WAITLINE_TR("Page", "Sweep")},
    {"from", WAITLINE_TR("Page", "from")},
    {"to", WAITLINE_TR("Page", "to")},
    {"by", WAITLINE_TR("Page", "step")},
    {"seconds", WAITLINE_TR("Page", "Simulated seconds per point")},
    {"replications", WAITLINE_TR("Page", "Replications, the same seeds at every point")},
    {"plot", WAITLINE_TR("Page", "Plot")},
    {"run", WAITLINE_TR("Page", "Run")},
    {"cancel", WAITLINE_TR("Page", "Cancel")},
    {"progress", WAITLINE_TR("Page", "Progress of the sweep")},
    // %1: the points done, %2: all the points.
    {"running", WAITLINE_TR("Page", "Running: %1 of %2 points done\u2026")},
    {"done", WAITLINE_TR("Page", "Done.")},
    {"cancelled", WAITLINE_TR("Page", "Cancelled.")},
    {"exportCsv", WAITLINE_TR("Page", "Download the sweep as CSV")},
    {"whatIfEmpty",
     WAITLINE_TR("Page", "Pick a setting and its range, then Run: the simulated points appear here beside the "
                         "textbook curve.")},
    {"whatIfChart", WAITLINE_TR("Page", "What if: the simulated values with their 95 % intervals and the textbook "
                                        "curve; the table below gives the same figures")},
    {"whatIfTable", WAITLINE_TR("Page", "What if: the figures at each point")},
    {"legendSimulated", WAITLINE_TR("Page", "simulated, with 95 % interval")},
    {"legendTheory", WAITLINE_TR("Page", "textbook")},
    {"legendMarker", WAITLINE_TR("Page", "the demo's setting")},
    {"compare", WAITLINE_TR("Page", "Compare")},
    {"compareIntro", WAITLINE_TR("Page", "Two queues fed the same packets: A at the demo's settings, B at its own.")},
    {"presets", WAITLINE_TR("Page", "Presets")},
    {"queueA", WAITLINE_TR("Page", "Queue A")},
    {"queueB", WAITLINE_TR("Page", "Queue B")},
    {"boxesOfB", WAITLINE_TR("Page", "Queue B's settings")},
    {"compareTable", WAITLINE_TR("Page", "Queue A against queue B, fed the same packets")},
    {"difference", WAITLINE_TR("Page", "B \u2212 A")},
    {"pairedInterval", WAITLINE_TR("Page", "95 % interval of B \u2212 A")},
    {"theoryA", WAITLINE_TR("Page", "Textbook A")},
    {"theoryB", WAITLINE_TR("Page", "Textbook B")},
});

}  // namespace waitline::web
