// Pooling, one fast server against two slow ones, compared on the same
// packets: Exponential arrivals at 1.5 per second and 6 places; A one server
// at 2 per second, B two at 1 per second. Over many seeded runs of an hour,
// how wide is the interval of B − A against the two queues' own intervals
// together, and how often does it hold the true B − A?
//
// The truth is the demo's own long-run difference, from long runs, as in
// the single run's coverage test. The textbook's difference is counted and
// printed too, not held to: the demo's 10 ms steps lengthen one server's
// half-second services by some 3 % and two servers' one-second services by
// half that, which moves the long-run B − A of W by about 0.025 s, more than
// half the paired interval's half-width after an hour (docs/performance.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "runs/comparison.h"
#include "statistics/measures.h"
#include "statistics/queue_theory.h"

namespace waitline::batch {
namespace {

constexpr int kSeeds = 400;

double Width(const ConfidenceInterval& i) { return i.high - i.low; }

TEST(ComparisonCoverage, PoolingPairedIntervalIsNarrowAndHoldsTheLongRunDifference)
{
    RunSettings a;
    a.arrivalRate = 1.5;
    a.serviceRate = 2.0;
    a.servers = 1;
    a.queueLength = 6;
    a.seconds = 3600;
    a.warmup = 360;
    Settings b = a;
    b.serviceRate = 1.0;
    b.servers = 2;
    const std::optional<QueueTheory> theoryA = MarkovianTheory(a);
    const std::optional<QueueTheory> theoryB = MarkovianTheory(b);
    ASSERT_TRUE(theoryA && theoryB);
    RunSettings longRun = a;
    longRun.seconds = 200000;
    longRun.warmup = 1000;
    longRun.replications = 2;
    longRun.seed = 1'000'000;
    const ComparedSummary truth = SummariseComparison(longRun, b, RunComparedReplications(longRun, b));

    struct Figures {
        int held = 0;
        int heldTextbook = 0;
        int counted = 0;
        std::vector<double> toSum;      // paired width / (A's width + B's width)
        std::vector<double> toSquares;  // paired width / sqrt(A's width² + B's width²)
    };
    std::map<std::string_view, Figures> figures;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const ComparedReplication run = RunComparedReplication(a, b, static_cast<std::uint64_t>(seed));
        for (const Measure& m : kMeasures) {
            if (m.interval == nullptr) {
                continue;
            }
            const std::optional<ConfidenceInterval> paired = run.difference.*m.interval;
            const std::optional<ConfidenceInterval> ownA = run.a.batchMeans.*m.interval;
            const std::optional<ConfidenceInterval> ownB = run.b.batchMeans.*m.interval;
            ASSERT_TRUE(paired && ownA && ownB) << m.name << " seed " << seed;
            Figures& f = figures[m.key];
            const auto holds = [&](double value) { return paired->low <= value && value <= paired->high ? 1 : 0; };
            f.held += holds(truth.difference.simulated.values.*m.simulated);
            f.heldTextbook += holds((*theoryB).*m.theory - (*theoryA).*m.theory);
            ++f.counted;
            f.toSum.push_back(Width(*paired) / (Width(*ownA) + Width(*ownB)));
            f.toSquares.push_back(Width(*paired) / std::hypot(Width(*ownA), Width(*ownB)));
        }
    }
    for (const Measure& m : kMeasures) {
        if (m.interval == nullptr) {
            continue;
        }
        Figures& f = figures[m.key];
        std::sort(f.toSum.begin(), f.toSum.end());
        std::sort(f.toSquares.begin(), f.toSquares.end());
        const auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
        const double worst = f.toSum.back();
        std::cout << m.symbol << ": held the long-run B - A in " << f.held << " of " << f.counted
                  << ", the textbook's in " << f.heldTextbook << "; paired width / sum, median " << median(f.toSum)
                  << ", 90th percentile " << f.toSum[f.toSum.size() * 9 / 10] << ", largest " << worst
                  << "; / root of squares, median " << median(f.toSquares) << "\n";
        EXPECT_GE(f.held, f.counted * 90 / 100) << m.name;
        EXPECT_LE(f.held, f.counted * 99 / 100) << m.name;
        EXPECT_LE(median(f.toSum), 0.6) << m.name;
    }
}

}  // namespace
}  // namespace waitline::batch
