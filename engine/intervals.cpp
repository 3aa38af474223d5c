#include "engine/intervals.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/number_text.h"

namespace waitline {

namespace {

constexpr double kLongMax = std::numeric_limits<std::int32_t>::max();
constexpr double kLongMin = std::numeric_limits<std::int32_t>::min();

double Draw(RandomSource& random) { return static_cast<double>(random.nextSingle()); }

// The draws of a run's one random sequence, as each distribution takes them.
struct SequenceDraws {
    RandomSource& random;

    // Above 0.000001: anything less is drawn again.
    double exponential()
    {
        double u = 0.0;
        while (!(u > 0.000001)) {
            u = Draw(random);
        }
        return u;
    }
    double uniform() { return Draw(random); }
    // A draw of exactly 0 has no finite Pareto interval; it is drawn again.
    double paretoTail()
    {
        double u = 0.0;
        while (!(u > 0.0)) {
            u = Draw(random);
        }
        return u;
    }
};

// One uniform u, a packet's own, read so that a larger u always gives a
// longer time, whatever the distribution: then one fast server and two slow
// ones serve the same work, and a packet long to serve in one queue is long
// in the other. The Pareto takes 1 - u, which is never 0.
struct OneDraw {
    double u;

    // A u of at most 0.000001, which a single run would draw again, is read
    // as 0.000001: a second draw would be one the other queue does not have.
    // Its time, a millionth of the mean, rounds to 0 ms at any rate above
    // 0.002 per second, the shortest service there is, as a small u gives in
    // every distribution; about one packet in a million meets it.
    double exponential() const { return u > 0.000001 ? u : 0.000001; }
    double uniform() const { return u; }
    double paretoTail() const { return 1.0 - u; }
};

// A time in milliseconds from the draws, before it is rounded.
template <typename Draws>
std::optional<double> TimeFrom(std::string_view distribution, double rate, Draws& draws)
{
    // Compared name by name, most common first: a draw comes with nearly every
    // arrival and service, and each comparison with a name of known length
    // costs a few instructions.
    const double m = 1000.0 / rate;
    if (distribution == DistributionName(Distribution::Exponential)) {
        return -std::log(1.0 - draws.exponential()) * m;
    }
    if (distribution == DistributionName(Distribution::Regular)) {
        return m;
    }
    if (distribution == DistributionName(Distribution::Uniform)) {
        return (draws.uniform() * m) * 2.0;
    }
    if (const std::optional<double> least = ParetoLeastMs(distribution)) {
        const double u = draws.paretoTail();
        const double xm = *least;
        if (m == xm) {
            return xm;  // the limit of the formula as the shape grows without bound
        }
        const double alpha = m / (m - xm);
        return xm / std::pow(u, 1.0 / alpha);
    }
    return std::nullopt;
}

std::int32_t ToLong(double x)
{
    if (std::isnan(x)) {
        return 0;
    }
    // Not a NaN here, so the bounds need no fmin and fmax.
    const double bounded = x < kLongMin ? kLongMin : (x > kLongMax ? kLongMax : x);
    const double whole = RoundHalfEven(bounded);
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t NextInterval(std::string_view distribution, double rate, RandomSource& random)
{
    SequenceDraws draws{random};
    const std::optional<double> x = TimeFrom(distribution, rate, draws);
    return x ? ToLong(*x) : 0;
}

std::int32_t IntervalAt(std::string_view distribution, double rate, float u)
{
    OneDraw draw{static_cast<double>(u)};
    const std::optional<double> x = TimeFrom(distribution, rate, draw);
    return x ? ToLong(*x) : 0;
}

std::optional<double> ParetoLeastMs(std::string_view distribution)
{
    if (distribution == DistributionName(Distribution::Pareto01)) {
        return 100.0;
    }
    if (distribution == DistributionName(Distribution::Pareto02)) {
        return 200.0;
    }
    if (distribution == DistributionName(Distribution::Pareto05)) {
        return 500.0;
    }
    return std::nullopt;
}

std::optional<double> ParetoShape(std::string_view distribution, double rate)
{
    const std::optional<double> least = ParetoLeastMs(distribution);
    const double mean = 1000.0 / rate;
    if (!least || !(mean > *least)) {
        return std::nullopt;
    }
    return mean / (mean - *least);
}

double RateReader::read(std::string_view text)
{
    if (text.size() == lastTextSize_ && std::equal(text.begin(), text.end(), lastText_.begin())) {
        return lastGood_;
    }
    const std::optional<double> rate = StrictNumber(text);
    if (rate && *rate > 0.0 && 1000.0 / *rate <= kLongMax) {
        lastGood_ = *rate;
    }
    lastTextSize_ = kNoText;
    if (text.size() <= lastText_.size()) {
        std::copy(text.begin(), text.end(), lastText_.begin());
        lastTextSize_ = text.size();
    }
    return lastGood_;
}

}  // namespace waitline
