/*
 * Looks up measures by key, writes the warnings for heavy-tailed Pareto settings, and turns a
 * run's totals into the values reported for each measure. MeasuresOf divides each total by its
 * count through SafeRatio, so an empty run gives zeros rather than NaN, and turns milliseconds
 * into seconds. The spread of the time in the system comes from SdSecondsOf, fed by the sum of
 * squares that is kept apart from the totals.
 */
#include "statistics/measures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/decimal_chars.h"
#include "engine/intervals.h"
#include "engine/translatable.h"

namespace waitline {

const Measure& MeasureKeyed(std::string_view key)
{
    const auto* found =
        std::find_if(kMeasures.begin(), kMeasures.end(), [key](const Measure& m) { return m.key == key; });
    // A key not in the table yields the first entry rather than failing.
    return found != kMeasures.end() ? *found : kMeasures.front();
}

namespace {

std::string Shortest(double value, int decimals)
{
    std::array<char, 64> text{};
    // Negative decimals use the default format of chars::ToChars; otherwise fixed notation, so a
    // shape of 1.5 is shown as 1.50.
    char* end =
        decimals < 0
            ? chars::ToChars(text.data(), text.data() + text.size(), value).ptr
            : chars::ToChars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals).ptr;
    return {text.data(), end};
}

void WarnOfHeavyTail(std::vector<std::string>& warnings, std::string_view distribution, double rate,
                     std::string_view what)
{
    const std::optional<double> shape = ParetoShape(distribution, rate);
    // No shape (an empty optional) means no warning; a shape of 2 or less means infinite variance.
    if (shape && *shape <= 2.0) {
        warnings.push_back(WAITLINE_TR("Measures", "The intervals are unreliable: the ") + std::string(what) + " (" +
                           std::string(distribution) + WAITLINE_TR("Measures", " at ") + Shortest(rate, -1) +
                           WAITLINE_TR("Measures", " per second) have Pareto shape ") + Shortest(*shape, 2) +
                           WAITLINE_TR("Measures",
                                       ", at most 2, so their variance is infinite and batch means scatter far more "
                                       "than the intervals allow."));
    }
}

}  // namespace

std::vector<std::string> IntervalWarnings(const Settings& settings)
{
    std::vector<std::string> warnings;
    WarnOfHeavyTail(warnings, DistributionName(settings.arrival), settings.arrivalRate,
                    WAITLINE_TR("Measures", "times between arrivals"));
    WarnOfHeavyTail(warnings, DistributionName(settings.service), settings.serviceRate,
                    WAITLINE_TR("Measures", "service times"));
    return warnings;
}

double SafeRatio(double numerator, double denominator) { return denominator > 0.0 ? numerator / denominator : 0.0; }

// Rounding can leave the variance a hair below 0 when every time was the
// same; its exact value is then 0.
double SdSecondsOf(double squaredMs, double sumMs, double count)
{
    const double meanMs = SafeRatio(sumMs, count);
    // The mean of the squares less the square of the mean, in ms². For example, times of 1000 and
    // 3000 ms give 5,000,000 − 2000² = 1,000,000, so an sd of 1 s.
    const double variance = SafeRatio(squaredMs, count) - meanMs * meanMs;
    return variance > 0.0 ? std::sqrt(variance) / 1000.0 : 0.0;
}

MeasureValues MeasuresOf(const RunTotals& totals, double squaredMs, int servers)
{
    const auto ticks = static_cast<double>(totals.ticks);
    const auto served = static_cast<double>(totals.served);
    MeasureValues v;
    v.loss = SafeRatio(static_cast<double>(totals.lost), static_cast<double>(totals.sourced));
    v.meanTimeInSystem = SafeRatio(static_cast<double>(totals.timeInSystemMs), served) / 1000.0;
    v.sdTimeInSystem = SdSecondsOf(squaredMs, static_cast<double>(totals.timeInSystemMs), served);
    v.meanWaitBeforeService = SafeRatio(static_cast<double>(totals.waitMs), served) / 1000.0;
    v.meanInSystem = SafeRatio(static_cast<double>(totals.depthTicks), ticks);
    // Places held less servers busy, which is the packets waiting.
    v.meanWaiting = SafeRatio(static_cast<double>(totals.depthTicks - totals.busyTicks), ticks);
    v.throughput = SafeRatio(served, static_cast<double>(totals.elapsedMs) / 1000.0);
    // Divided by server-ticks, so the share is per server: 2 servers over 100 ticks with 150 busy
    // ticks give 0.75.
    v.utilisation = SafeRatio(static_cast<double>(totals.busyTicks), ticks * servers);
    return v;
}

}  // namespace waitline
