/*
 * Builds what the What if panel needs around a sweep: a run's settings taken from the main
 * window's, a first range to offer for a picked setting, a sentence saying why a range cannot run,
 * a textbook curve along the swept setting, and round tick steps for the plot. Every function
 * works on a copy of the six settings made through SettingsAt, and the limits of a swept setting
 * always come from its row in the table of the settings.
 */
#include "runs/what_if.h"

#include <algorithm>
#include <cmath>

#include "engine/number_text.h"
#include "engine/simulation.h"
#include "engine/translatable.h"

namespace waitline::batch {

namespace {

// Two significant digits: a range a teacher would type.
double Plain(double value)
{
    // A logarithm needs a positive value, so zero and negative values come back unchanged.
    if (value <= 0.0) {
        return value;
    }
    // One unit of the second significant digit: for 3.47, log10 floors to 0, the unit is 0.1 and
    // the result is 35 × 0.1 = 3.5.
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
    return std::round(value / unit) * unit;
}

}  // namespace

SettingLimits LimitsOf(SweptSetting setting)
{
    const SettingRange& range = RowOf(SettingOf(setting)).range;
    return {range.lowest, range.highest, range.kind == ValueKind::Whole};
}

RunSettings WhatIfBase(const Settings& main, std::int64_t seconds, int replications)
{
    RunSettings base;
    static_cast<Settings&>(base) = main;
    base.seconds = seconds;
    // Integer division: 15 seconds give a warm-up of 1.
    base.warmup = seconds / 10;
    base.replications = replications;
    return base;
}

Settings SettingsAt(const Settings& base, SweptSetting setting, double value)
{
    Settings settings = base;
    SetSwept(settings, setting, value);
    return settings;
}

SweepRange FirstRange(const Settings& base, SweptSetting setting)
{
    const SettingLimits limits = LimitsOf(setting);
    switch (setting) {
    case SweptSetting::ArrivalRate:
    case SweptSetting::ServiceRate: {
        // The rate that gives the offered load λ/(cμ), either way.
        const double capacity = base.servers * base.serviceRate;
        const auto rateFor = [&](double load) {
            const double rate =
                setting == SweptSetting::ArrivalRate ? load * capacity : base.arrivalRate / (load * base.servers);
            return std::clamp(Plain(rate), limits.lowest, limits.highest);
        };
        // For the service rate a higher load gives a lower rate, so the two ends are sorted rather
        // than taken in order.
        const double low = std::min(rateFor(0.2), rateFor(1.5));
        const double high = std::max(rateFor(0.2), rateFor(1.5));
        const double step = std::max(Plain((high - low) / 13.0), limits.lowest);
        // The end lands a whole number of steps from the start; the 1e-9 keeps a quotient such as
        // 12.999999999 from losing its last step. With one server at rate 1, the arrival rate runs
        // 0.2 to 1.5 in steps of 0.1.
        return {low, low + step * std::floor((high - low) / step + 1e-9), step};
    }
    // Servers may not outnumber the places, so the count stops at the queue length.
    case SweptSetting::Servers: return {1.0, std::min(limits.highest, double(base.queueLength)), 1.0};
    case SweptSetting::QueueLength: return {double(base.servers), limits.highest, 1.0};
    }
    return {};
}

std::string RangeProblem(const Settings& base, SweptSetting setting, const SweepRange& range)
{
    // Written as a negated comparison so that a NaN end also fails here.
    if (!(range.from <= range.to)) {
        return WAITLINE_TR("WhatIf", "\u201cFrom\u201d must not be more than \u201cto\u201d.");
    }
    if (!(range.step > 0.0)) {
        return WAITLINE_TR("WhatIf", "The step must be more than 0.");
    }
    if (!SweepCount(range.from, range.to, range.step)) {
        return WAITLINE_TR("WhatIf", "That is more than ") + NumberToText(static_cast<std::int64_t>(kMostSweepPoints)) +
               WAITLINE_TR("WhatIf", " points.");
    }
    // Every value is checked, not just the ends, because another setting bounds each point.
    for (const double value : SweepValues(range.from, range.to, range.step)) {
        if (!InRange(RowOf(SettingOf(setting)).range, value)) {
            return WAITLINE_TR("WhatIf", "The sweep reaches ") + DecimalText(value) +
                   WAITLINE_TR("WhatIf", ", which this setting cannot take.");
        }
        const Settings at = SettingsAt(base, setting, value);
        if (at.servers > at.queueLength) {
            return WAITLINE_TR("WhatIf", "At ") + DecimalText(value) +
                   WAITLINE_TR("WhatIf", " there would be more servers than places.");
        }
    }
    return {};
}

std::vector<CurvePoint> TheoryCurve(const Settings& base, SweptSetting setting, double from, double to,
                                    const Measure& measure, int samples)
{
    std::vector<double> xs;
    if (LimitsOf(setting).whole) {
        // A count is sampled at each whole value from the first one not below `from`.
        for (double x = std::ceil(from); x <= to; x += 1.0) {
            xs.push_back(x);
        }
    } else {
        // At least two samples, so that count − 1 is never zero and both ends are always included.
        const int count = std::max(samples, 2);
        for (int k = 0; k < count; ++k) {
            xs.push_back(from + (to - from) * k / (count - 1));
        }
    }
    std::vector<CurvePoint> curve;
    for (const double x : xs) {
        const Settings at = SettingsAt(base, setting, x);
        // Points with more servers than places are skipped, as are those without a textbook
        // answer, so the curve can have gaps.
        if (at.servers > at.queueLength) {
            continue;
        }
        const TheoryAnswer answer = ExactTheory(at);
        if (answer.theory) {
            curve.push_back({x, (*answer.theory).*measure.theory});
        }
    }
    return curve;
}

double TickStep(double span, int count)
{
    const double raw = span / count;
    // The power of ten at or below the raw step; the first of 1, 2 and 5 times it that covers the
    // raw step wins. A span of 13 over 5 ticks gives a raw 2.6 and a step of 5.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

}  // namespace waitline::batch
