// The analysis panel's figures: the measures with their 95 % intervals and
// theory, as the panel shows them, and the running mean time in the system
// with its band, for the chart.
#include <array>
#include <charconv>

#include "engine/decimal_chars.h"
#include "statistics/measures.h"
#include "statistics/queue_theory.h"
#include "web/page.h"
#include "web/page_json.h"
#include "web/page_texts.h"

namespace waitline::web {
namespace {

// %1: the queue in Kendall's notation, %2: the offered load.
constexpr std::string_view kQueueLine = WAITLINE_TR("Page", "%1 queue; offered load \u03bb/(c\u03bc) = %2");

std::string Fixed(double value, int decimals)
{
    std::array<char, 400> text{};
    const auto end = chars::ToChars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return {text.data(), end.ptr};
}

std::string Replaced(std::string_view pattern, std::string_view first, std::string_view second)
{
    std::string text(pattern);
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return text;
}

std::string_view TextKeyed(std::string_view key)
{
    for (const auto& row : kPageTexts) {
        if (row.key == key) {
            return row.text;
        }
    }
    return {};
}

// A share as a percentage with two decimals, anything else with three, as
// the analysis window writes them.
std::string Figure(const Measure& m, double value) { return m.percent ? Fixed(value * 100.0, 2) : Fixed(value, 3); }

std::string WithUnit(const Measure& m, const std::string& number)
{
    const std::string_view unit = m.percent ? std::string_view("%") : m.unit;
    return unit.empty() ? number : number + " " + std::string(unit);
}

std::string IntervalText(const Measure& m, const SeriesMeasures& measures)
{
    if (m.interval == nullptr) {
        return std::string(TextKeyed("none"));
    }
    const std::optional<ConfidenceInterval>& ci = measures.intervals.*m.interval;
    if (!ci) {
        return std::string(TextKeyed("notYet"));
    }
    return WithUnit(m, Figure(m, ci->low) + " \u2013 " + Figure(m, ci->high));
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
        json.value(WithUnit(m, Figure(m, measures.values.*m.simulated)));
        json.value(IntervalText(m, measures));
        json.value(theory.theory ? WithUnit(m, Figure(m, (*theory.theory).*m.theory)) : std::string(TextKeyed("none")));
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
