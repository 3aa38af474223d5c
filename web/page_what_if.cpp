/*
 * Checks and runs a What if sweep of one setting and writes its results as JSON for the page.
 * WhatIfOfferJson gives a setting's limits and a first range. WhatIfProblem and WhatIfRequestJson
 * check a request: seconds first, then replications, then the range. A WhatIfSweep is built from
 * an accepted request. It lays out its points and one empty summary each, and runPoint must fill
 * every summary before resultJson reads them. resultJson writes the x axis and, for each measure,
 * the simulated points with their intervals, the textbook curve, a y axis and table rows, then the
 * whole sweep as CSV.
 */
#include "web/page_what_if.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/json_writer.h"
#include "engine/number_text.h"
#include "engine/setting_table.h"
#include "runs/run_csv.h"
#include "web/page_address.h"
#include "web/page_figures.h"

namespace waitline::web {
namespace {

using batch::SweptSetting;

// About this many ticks on each axis, as the desktop's plot has them.
constexpr int kTicks = 6;

// %1 and %2: the least and the most.
constexpr std::string_view kSecondsProblem =
    WAITLINE_TR("Page", "The simulated seconds per point must be a whole number from %1 to %2.");
// %1: the most.
constexpr std::string_view kReplicationsProblem =
    WAITLINE_TR("Page", "The replications must be a whole number from 1 to %1.");

// Replaces %1, %2 and so on in order with the numbers' texts. For example, kSecondsProblem with
// {least, most} puts least at %1 and most at %2. The pattern must hold as many placeholders as
// there are numbers, because replace at npos throws std::out_of_range.
std::string Filled(std::string_view pattern, std::initializer_list<std::int64_t> numbers)
{
    std::string text(pattern);
    char place = '1';
    for (const std::int64_t n : numbers) {
        text.replace(text.find(std::string{'%', place++}), 2, NumberToText(n));
    }
    return text;
}

// True only for a whole number inside the closed range. With the range 1 to 10, 2.5 fails the
// floor test and 0 fails the bounds. NaN fails every comparison, so it is never accepted.
bool WholeWithin(double value, double lowest, double highest)
{
    return value == std::floor(value) && value >= lowest && value <= highest;
}

// An axis from low to high, its ticks at round values with their texts, as
// few digits as they need.
void AxisJson(JsonWriter& json, std::string_view title, double low, double high)
{
    // Ticks fall on whole multiples of step, from the first multiple at or above low to the last
    // at or below high. The 1e-9 tolerances keep an end that sits on a multiple, give or take
    // rounding, from being dropped. For example, with low 0, high 10 and a step of 2, the ticks
    // are 0, 2, 4, 6, 8 and 10, each written as [value, text].
    const double step = batch::TickStep(high - low, kTicks);
    json.beginObject();
    json.member("title", title);
    json.member("low", low);
    json.member("high", high);
    json.key("ticks");
    json.beginArray();
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1.0) {
        // -0.0 compares equal to 0.0, so both become +0.0 here.
        const double at = k * step == 0.0 ? 0.0 : k * step;  // never "-0"
        json.beginArray();
        json.value(at);
        json.value(DecimalText(at));
        json.endArray();
    }
    json.endArray();
    json.endObject();
}

// Symbol and name joined by two spaces, as in the layout's measure headings, with the unit in
// parentheses when the measure has one.
std::string MeasureTitle(const Measure& m)
{
    std::string title = std::string(m.symbol) + "  " + std::string(m.name);
    return m.unit.empty() ? title : title + " (" + std::string(m.unit) + ")";
}

}  // namespace

// Everything the page needs to fill the What if form for one setting: the setting's limits and
// whether it takes whole values, the first range offered from the demo's settings, and the bounds
// and defaults for seconds and replications.
std::string WhatIfOfferJson(const Settings& main, SweptSetting setting)
{
    const batch::SettingLimits limits = batch::LimitsOf(setting);
    const batch::SweepRange offered = batch::FirstRange(main, setting);
    JsonWriter json;
    json.beginObject();
    json.member("lowest", limits.lowest);
    json.member("highest", limits.highest);
    json.member("whole", limits.whole);
    // As the boxes show it: the shortest decimals.
    json.key("range");
    json.beginArray();
    for (const double end : {offered.from, offered.to, offered.step}) {
        json.value(DecimalText(end));
    }
    json.endArray();
    json.member("leastSeconds", batch::kLeastWhatIfSeconds);
    json.member("mostSeconds", batch::kMostWhatIfSeconds);
    json.member("seconds", static_cast<std::int64_t>(DefaultOf(SettingId::Seconds)));
    json.member("mostReplications", batch::kMostWhatIfReplications);
    json.member("replications", batch::kWhatIfReplications);
    json.endObject();
    return json.text();
}

// The result holds either "settings" and "points", or "problem", never both. An empty problem text
// means the request is accepted. The point count falls back to 0 when SweepCount gives none.
std::string WhatIfRequestJson(const Settings& main, const WhatIfRequest& request)
{
    JsonWriter json;
    json.beginObject();
    const std::string problem = WhatIfProblem(main, request);
    if (problem.empty()) {
        json.member("settings", AddressQuery(main, 1));
        json.member("points",
                    static_cast<std::int64_t>(
                        batch::SweepCount(request.range.from, request.range.to, request.range.step).value_or(0)));
    } else {
        json.member("problem", problem);
    }
    json.endObject();
    return json.text();
}

// Only the first problem found is returned. A request with 2.5 seconds and zero replications
// reports only the seconds. An empty string comes back when all three checks pass.
std::string WhatIfProblem(const Settings& main, const WhatIfRequest& request)
{
    if (!WholeWithin(request.seconds, double(batch::kLeastWhatIfSeconds), double(batch::kMostWhatIfSeconds))) {
        return Filled(kSecondsProblem, {batch::kLeastWhatIfSeconds, batch::kMostWhatIfSeconds});
    }
    if (!WholeWithin(request.replications, 1.0, batch::kMostWhatIfReplications)) {
        return Filled(kReplicationsProblem, {batch::kMostWhatIfReplications});
    }
    return batch::RangeProblem(main, request.setting, request.range);
}

// Meant for a request that WhatIfProblem accepted, so seconds and replications are whole and the
// integer casts drop nothing. One axis sweeps the chosen setting over its range. summaries_ gets
// one default entry per point, which runPoint later fills.
WhatIfSweep::WhatIfSweep(const Settings& main, const WhatIfRequest& request)
    : setting_(request.setting),
      base_(batch::WhatIfBase(main, static_cast<std::int64_t>(request.seconds), static_cast<int>(request.replications)))
{
    const batch::SweepRange& r = request.range;
    const std::vector<batch::SweepAxis> axes{{setting_, batch::SweepValues(r.from, r.to, r.step)}};
    points_ = batch::GridPoints(base_, axes);
    summaries_.resize(points_.size());
}

void WhatIfSweep::runPoint(std::size_t k)
{
    // A point's summary depends on its settings and seeds alone: run by
    // itself, it is what the whole sweep gives it.
    summaries_.at(k) = batch::RunSweep(std::span(points_).subspan(k, 1), batch::Workers{1, false})->front();
}

std::string WhatIfSweep::resultJson() const
{
    // Reads the first and last points, so the sweep must have at least one point. With one axis,
    // at.front() is the swept setting's value.
    const double from = points_.front().at.front();
    const double to = points_.back().at.front();
    const std::string_view caption = RowOf(batch::SettingOf(setting_)).caption;
    JsonWriter json;
    json.beginObject();
    json.member("setting", static_cast<std::int64_t>(setting_));
    // One point stands in the middle of an axis two wide, as on the desktop.
    json.key("x");
    // With a single point at 3, from equals to, and the axis runs from 2 to 4.
    AxisJson(json, caption, from < to ? from : from - 1.0, from < to ? to : to + 1.0);
    json.key("values");
    json.beginArray();
    for (const batch::SweepPoint& point : points_) {
        json.value(DecimalText(point.at.front()));
    }
    json.endArray();
    json.key("measures");
    json.beginArray();
    for (const Measure& m : kMeasures) {
        const std::vector<batch::CurvePoint> curve = batch::TheoryCurve(base_, setting_, from, to, m);
        // top follows the highest interval end, or the value where there is no interval, and the
        // highest textbook y. It sets the y axis.
        double top = 0.0;
        json.beginObject();
        json.member("key", m.key);
        // Each point: its value, the simulated figure and its interval's ends.
        json.key("points");
        json.beginArray();
        for (std::size_t p = 0; p < points_.size(); ++p) {
            // The measure's pointer-to-member picks its field out of the simulated values.
            const double y = summaries_[p].simulated.values.*m.simulated;
            const std::optional<ConfidenceInterval> ci = batch::IntervalOf(summaries_[p], m);
            top = std::max(top, ci ? ci->high : y);
            json.beginArray();
            json.value(points_[p].at.front());
            json.value(y);
            // A point is [x, y] without an interval and [x, y, low, high] with one.
            if (ci) {
                json.value(ci->low);
                json.value(ci->high);
            }
            json.endArray();
        }
        json.endArray();
        json.key("curve");
        json.beginArray();
        for (const batch::CurvePoint& c : curve) {
            top = std::max(top, c.y);
            json.beginArray();
            json.value(c.x);
            json.value(c.y);
            json.endArray();
        }
        json.endArray();
        json.key("y");
        // The y axis starts at 0 and leaves 8 % headroom: a top of 5 gives 5.4. With nothing above
        // 0, the axis is 0 to 1.
        AxisJson(json, MeasureTitle(m), 0.0, top > 0.0 ? top * 1.08 : 1.0);
        // The table's rows: the simulated figure, its interval, the textbook's.
        json.key("rows");
        json.beginArray();
        // Rows follow the points' order. Both a measure without an interval and a missing interval
        // show the "none" dash here.
        for (const batch::Summary& summary : summaries_) {
            const std::optional<double> theory = batch::TheoryValue(summary, m);
            json.beginArray();
            json.value(FigureText(m, summary.simulated.values.*m.simulated));
            json.value(IntervalText(m, batch::IntervalOf(summary, m), "none"));
            json.value(theory ? FigureText(m, *theory) : std::string(TextKeyed("none")));
            json.endArray();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    // The CSV covers every point and measure of the sweep, read from the same points and summaries
    // as the tables.
    json.member("csv", batch::SweepCsv(points_, summaries_));
    json.endObject();
    return json.text();
}

}  // namespace waitline::web
