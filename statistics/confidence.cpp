#include "statistics/confidence.h"

#include <algorithm>
#include <array>
#include <limits>

namespace waitline {

namespace {

// Exact to the digits shown; the expansion below takes over beyond 30.
constexpr std::array<double, 30> kSmallSampleT975{
    12.706205, 4.302653, 3.182446, 2.776445, 2.570582, 2.446912, 2.364624, 2.306004, 2.262157, 2.228139,
    2.200985,  2.178813, 2.160369, 2.144787, 2.131450, 2.119905, 2.109816, 2.100922, 2.093024, 2.085963,
    2.079614,  2.073873, 2.068658, 2.063899, 2.059539, 2.055529, 2.051831, 2.048407, 2.045230, 2.042272};

constexpr double kNormal975 = 1.959963984540054;

}  // namespace

double StudentT975(std::int64_t degreesOfFreedom)
{
    if (degreesOfFreedom < 1) {
        return std::numeric_limits<double>::infinity();
    }
    if (degreesOfFreedom <= static_cast<std::int64_t>(kSmallSampleT975.size())) {
        return kSmallSampleT975[static_cast<std::size_t>(degreesOfFreedom - 1)];
    }
    // The Cornish-Fisher expansion of t about the normal quantile, to the
    // fourth power of 1/df; at 31 degrees of freedom it is already within
    // 2e-6 and it only improves from there.
    const double z = kNormal975;
    const double z2 = z * z;
    const double z3 = z2 * z;
    const double z5 = z3 * z2;
    const double z7 = z5 * z2;
    const double z9 = z7 * z2;
    const double g1 = (z3 + z) / 4.0;
    const double g2 = (5.0 * z5 + 16.0 * z3 + 3.0 * z) / 96.0;
    const double g3 = (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / 384.0;
    const double g4 = (79.0 * z9 + 776.0 * z7 + 1482.0 * z5 - 1920.0 * z3 - 945.0 * z) / 92160.0;
    const double v = 1.0 / static_cast<double>(degreesOfFreedom);
    return z + v * (g1 + v * (g2 + v * (g3 + v * g4)));
}

namespace {

// A ratio of long-run means, such as the seconds spent in the system per
// packet served, from independent pairs (one per batch or replication): the
// centre is the ratio of the sums, so that a stretch weighs by its
// denominator, and the spread comes from each pair's departure from that
// ratio. With equal denominators this is the usual interval for a mean.
struct RatioEstimate {
    double ratio = 0.0;
    double standardError = 0.0;
    double factor = 0.0;  // Student's t for the number of pairs
};

// The centre of a ratio from n pairs: the ratio of the sums, and the mean
// denominator, which scales each pair's residual to the ratio's own scale.
// numerator(k) and denominator(k) give pair k of n; reading them through
// functions lets the caller keep its pairs where they are, with nothing
// copied or allocated.
struct RatioCentre {
    double ratio = 0.0;
    double denominators = 0.0;  // summed
};

template <typename Numerator, typename Denominator>
std::optional<RatioCentre> CentreOf(std::size_t n, Numerator numerator, Denominator denominator)
{
    double numerators = 0.0;
    double denominators = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!std::isfinite(numerator(k)) || !std::isfinite(denominator(k))) {
            return std::nullopt;
        }
        numerators += numerator(k);
        denominators += denominator(k);
    }
    if (!(denominators > 0.0)) {
        return std::nullopt;
    }
    return RatioCentre{numerators / denominators, denominators};
}

template <typename Numerator, typename Denominator>
std::optional<RatioEstimate> EstimateRatio(std::size_t n, Numerator numerator, Denominator denominator)
{
    if (n < 2) {
        return std::nullopt;
    }
    const std::optional<RatioCentre> centre = CentreOf(n, numerator, denominator);
    if (!centre) {
        return std::nullopt;
    }
    const double ratio = centre->ratio;
    double squares = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double residual = numerator(k) - ratio * denominator(k);
        squares += residual * residual;
    }
    const auto count = static_cast<double>(n);
    const double standardError = std::sqrt(squares / (count - 1.0) / count) / (centre->denominators / count);
    return RatioEstimate{ratio, standardError, StudentT975(static_cast<std::int64_t>(n) - 1)};
}

std::optional<ConfidenceInterval> RatioInterval(const std::optional<RatioEstimate>& e)
{
    if (!e) {
        return std::nullopt;
    }
    // Every total of a run is a count or a time, so no ratio of them is
    // below 0. A wide spread around a small mean (few batches, a heavy tail)
    // would reach there; the interval is cut at 0, and its upper end kept.
    const double half = e->factor * e->standardError;
    return ConfidenceInterval{std::max(e->ratio - half, 0.0), e->ratio + half};
}

// A share of events, such as packets lost per packet sourced, is taken on
// the log-odds scale: the interval stays between 0 and 1 and, for a rare
// event, reaches further up than down, as the estimate itself scatters; a
// symmetric interval around a handful of losses per batch holds the true
// share markedly less often than it claims. Empty, besides, until the share
// is strictly between 0 and 1: a run that never lost a packet cannot say how
// rarely it loses one.
std::optional<ConfidenceInterval> ShareInterval(const std::optional<RatioEstimate>& e)
{
    if (!e || !(e->ratio > 0.0 && e->ratio < 1.0)) {
        return std::nullopt;
    }
    // The same spread on the log-odds scale, by the delta method.
    const double p = e->ratio;
    const double centre = std::log(p / (1.0 - p));
    const double half = e->factor * e->standardError / (p * (1.0 - p));
    auto share = [](double logOdds) { return 1.0 / (1.0 + std::exp(-logOdds)); };
    return ConfidenceInterval{share(centre - half), share(centre + half)};
}

}  // namespace

int ServersBusy(const Simulation& sim) { return std::min<int>(sim.QueueDepth, sim.NumServers); }

void RunTotals::addTick(const Simulation& sim)
{
    ++ticks;
    elapsedMs += sim.tickInterval();
    depthTicks += sim.QueueDepth;
    busyTicks += ServersBusy(sim);
    for (int k = 0; k < sim.servedInTickCount; ++k) {
        ++served;
        timeInSystemMs += std::max(sim.servedInTick[k], 0);
        waitMs += std::max(sim.servedWaitInTick[k], 0);
    }
}

bool EnoughData(const RunTotals& stretch)
{
    return stretch.served >= kMinimumServedPerEstimate && stretch.sourced > 0 && stretch.ticks > 0;
}

namespace {

bool EveryOneHasEnoughData(std::span<const RunTotals> stretches)
{
    return std::all_of(stretches.begin(), stretches.end(), EnoughData);
}

// A measure as a ratio of two totals of a stretch, each read as a double in
// the measure's unit.
using Total = double (*)(const RunTotals& stretch, int servers);

struct RatioOfTotals {
    std::optional<ConfidenceInterval> MeasureIntervals::*interval;
    Total numerator;
    Total denominator;
    bool share;  // a share of events, whose interval is taken on the log-odds scale
};

constexpr double kSecondsPerMs = 1.0 / 1000.0;

constexpr std::array<RatioOfTotals, 7> kRatios{{
    {&MeasureIntervals::loss, [](const RunTotals& t, int) { return static_cast<double>(t.lost); },
     [](const RunTotals& t, int) { return static_cast<double>(t.sourced); }, true},
    {&MeasureIntervals::meanTimeInSystem,
     [](const RunTotals& t, int) { return static_cast<double>(t.timeInSystemMs) * kSecondsPerMs; },
     [](const RunTotals& t, int) { return static_cast<double>(t.served); }, false},
    {&MeasureIntervals::meanWaitBeforeService,
     [](const RunTotals& t, int) { return static_cast<double>(t.waitMs) * kSecondsPerMs; },
     [](const RunTotals& t, int) { return static_cast<double>(t.served); }, false},
    {&MeasureIntervals::meanInSystem, [](const RunTotals& t, int) { return static_cast<double>(t.depthTicks); },
     [](const RunTotals& t, int) { return static_cast<double>(t.ticks); }, false},
    // Packets holding places but not in service, over the ticks.
    {&MeasureIntervals::meanWaiting,
     [](const RunTotals& t, int) { return static_cast<double>(t.depthTicks - t.busyTicks); },
     [](const RunTotals& t, int) { return static_cast<double>(t.ticks); }, false},
    {&MeasureIntervals::throughput, [](const RunTotals& t, int) { return static_cast<double>(t.served); },
     [](const RunTotals& t, int) { return static_cast<double>(t.elapsedMs) * kSecondsPerMs; }, false},
    {&MeasureIntervals::utilisation, [](const RunTotals& t, int) { return static_cast<double>(t.busyTicks); },
     [](const RunTotals& t, int servers) { return static_cast<double>(t.ticks) * static_cast<double>(servers); },
     false},
}};

constexpr const RatioOfTotals& kTimeInSystem = kRatios[1];

// Pair k of the stretches' ratio: its numerator and its denominator.
struct Pairs {
    const RatioOfTotals& ratio;
    std::span<const RunTotals> stretches;
    int servers;

    auto numerator() const
    {
        return [this](std::size_t k) { return ratio.numerator(stretches[k], servers); };
    }
    auto denominator() const
    {
        return [this](std::size_t k) { return ratio.denominator(stretches[k], servers); };
    }
};

std::optional<RatioEstimate> Estimate(const Pairs& pairs)
{
    return EstimateRatio(pairs.stretches.size(), pairs.numerator(), pairs.denominator());
}

std::optional<ConfidenceInterval> IntervalOf(const Pairs& pairs)
{
    const std::optional<RatioEstimate> e = Estimate(pairs);
    return pairs.ratio.share ? ShareInterval(e) : RatioInterval(e);
}

// B − A from pairs of stretches of two queues, pair k of one beside pair k
// of the other. Each queue's residual in pair k, its numerator less its ratio
// times its denominator, scaled by its mean denominator, is what that pair
// adds to the error of its ratio (the delta method); the spread of the
// difference comes from the pairs' differences of those residuals, so that
// whatever the same packets did to both queues cancels out of it.
std::optional<RatioEstimate> EstimateDifference(const Pairs& a, const Pairs& b)
{
    const std::size_t n = a.stretches.size();
    if (n < 2 || b.stretches.size() != n) {
        return std::nullopt;
    }
    const std::optional<RatioCentre> centreA = CentreOf(n, a.numerator(), a.denominator());
    const std::optional<RatioCentre> centreB = CentreOf(n, b.numerator(), b.denominator());
    if (!centreA || !centreB) {
        return std::nullopt;
    }
    const auto count = static_cast<double>(n);
    const auto scaledResidual = [count](const Pairs& pairs, const RatioCentre& centre, std::size_t k) {
        return (pairs.numerator()(k) - centre.ratio * pairs.denominator()(k)) / (centre.denominators / count);
    };
    double squares = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double d = scaledResidual(b, *centreB, k) - scaledResidual(a, *centreA, k);
        squares += d * d;
    }
    return RatioEstimate{centreB->ratio - centreA->ratio, std::sqrt(squares / (count - 1.0) / count),
                         StudentT975(static_cast<std::int64_t>(n) - 1)};
}

// A share says nothing of how rarely its events come while it is 0 or 1;
// the difference of two shares needs one of them strictly between.
bool EitherShareBetween(const Pairs& a, const Pairs& b)
{
    const auto between = [](const Pairs& pairs) {
        const std::optional<RatioCentre> c = CentreOf(pairs.stretches.size(), pairs.numerator(), pairs.denominator());
        return c && c->ratio > 0.0 && c->ratio < 1.0;
    };
    return between(a) || between(b);
}

}  // namespace

MeasureIntervals IntervalsFrom(std::span<const RunTotals> stretches, int servers)
{
    MeasureIntervals intervals;
    if (!EveryOneHasEnoughData(stretches)) {
        return intervals;
    }
    for (const RatioOfTotals& ratio : kRatios) {
        intervals.*ratio.interval = IntervalOf(Pairs{ratio, stretches, servers});
    }
    return intervals;
}

std::optional<ConfidenceInterval> TimeInSystemIntervalFrom(std::span<const RunTotals> stretches)
{
    if (!EveryOneHasEnoughData(stretches)) {
        return std::nullopt;
    }
    return IntervalOf(Pairs{kTimeInSystem, stretches, 1});
}

MeasureIntervals DifferenceIntervalsFrom(std::span<const RunTotals> a, int serversA, std::span<const RunTotals> b,
                                         int serversB)
{
    MeasureIntervals intervals;
    if (a.size() != b.size() || !EveryOneHasEnoughData(a) || !EveryOneHasEnoughData(b)) {
        return intervals;
    }
    for (const RatioOfTotals& ratio : kRatios) {
        const Pairs pairsA{ratio, a, serversA};
        const Pairs pairsB{ratio, b, serversB};
        if (ratio.share && !EitherShareBetween(pairsA, pairsB)) {
            continue;
        }
        if (const std::optional<RatioEstimate> e = EstimateDifference(pairsA, pairsB)) {
            const double half = e->factor * e->standardError;
            // Not cut anywhere: a difference may have either sign.
            intervals.*ratio.interval = ConfidenceInterval{e->ratio - half, e->ratio + half};
        }
    }
    return intervals;
}

}  // namespace waitline
