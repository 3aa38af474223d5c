// The analysis panel's figures: the measures with their 95 % intervals and
// theory, as the panel shows them, and the running mean time in the system
// with its band, for the chart.
#include "statistics/queue_theory.h"
#include "web/page.h"
#include "web/page_figures.h"
#include "web/page_json.h"

namespace waitline::web {
namespace {

// %1: the queue in Kendall's notation, %2: the offered load.
constexpr std::string_view kQueueLine = WAITLINE_TR("Page", "%1 queue; offered load \u03bb/(c\u03bc) = %2");

std::string Replaced(std::string_view pattern, std::string_view first, std::string_view second)
{
    std::string text(pattern);
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return text;
}

}  // namespace

std::string Page::analysisJson() const
{
    const Settings& s = record_.settings();
    const TheoryAnswer theory = ExactTheory(s);
    const SeriesMeasures measures = record_.measures();
    JsonWriter json;
    json.beginObject();
    json.key("queueLine"), json.value(Replaced(kQueueLine, KendallNotation(s), Fixed(OfferedLoad(s), 3)));
    json.key("theoryReason"), json.value(theory.reason);
    // Each measure's row: simulated, its interval and its theory, as shown.
    json.key("rows");
    json.beginArray();
    for (const Measure& m : kMeasures) {
        json.beginArray();
        json.value(FigureText(m, measures.values.*m.simulated));
        json.value(IntervalText(m, m.interval ? measures.intervals.*m.interval : std::nullopt, "notYet"));
        json.value(theory.theory ? FigureText(m, (*theory.theory).*m.theory) : std::string(TextKeyed("none")));
        json.endArray();
    }
    json.endArray();
    // The running mean time in the system: time, mean, and the band's ends
    // where there is one.
    json.key("meanTime");
    json.beginArray();
    for (const SeriesRow& row : record_.rows()) {
        if (row.meanTimeBand) {
            Numbers(json, {row.time, row.meanTimeInSystem, row.meanTimeBand->low, row.meanTimeBand->high});
        } else {
            Numbers(json, {row.time, row.meanTimeInSystem});
        }
    }
    json.endArray();
    if (theory.theory) {
        json.key("theoryTime"), json.value(theory.theory->meanTimeInSystem);
    }
    json.endObject();
    return json.text();
}

}  // namespace waitline::web
