// Do the 95 % intervals hold the true value about 95 % of the time? Many
// short seeded runs at a setting whose long-run values are known.
//
// The setting: Exponential arrivals and service, both at 1 per second, one
// server, two places (M/M/1/2). The textbook gives loss 1/3, 1.5 s in the
// system, 0.5 s of it waiting, 1 packet holding places and 1/3 waiting, 2/3
// of a packet served a second and a server busy 2/3 of the time. The demo's
// 10 ms steps lengthen each interval between arrivals by one step and each
// service by about one and a half, which at rates this slow moves its
// long-run values by about 1 % at most (800,000 simulated seconds gave loss
// 0.3309, 1.512 s, 0.506 s, 1.008, 0.335, 0.662 and 0.673). The truth here is
// the demo's own long-run values, from one long run; each short run's
// interval is five to ten times wider than their distance from the textbook.
// The runs are as short as the batch means allow: each of the 20 batches
// still spans some 45 services.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runs/batch_run.h"
#include "statistics/measures.h"
#include "statistics/queue_theory.h"

namespace waitline::batch {
namespace {

constexpr int kRuns = 200;

RunSettings SlowQueue(std::int64_t seconds, std::int64_t warmup, int replications)
{
    RunSettings s;
    s.arrivalRate = 1.0;
    s.serviceRate = 1.0;
    s.servers = 1;
    s.queueLength = 2;
    s.seconds = seconds;
    s.warmup = warmup;
    s.seed = 1000;
    s.replications = replications;
    return s;
}

// How often each measure's interval held its long-run value.
struct Hits {
    std::map<std::string_view, int> held;
    int missing = 0;  // runs without an interval

    void count(const MeasureIntervals& ci, const MeasureValues& truth)
    {
        for (const Measure& m : kMeasures) {
            if (m.interval != nullptr && !(ci.*m.interval)) {
                ++missing;
                return;
            }
        }
        for (const Measure& m : kMeasures) {
            if (m.interval != nullptr) {
                const ConfidenceInterval& i = *(ci.*m.interval);
                held[m.key] += i.low <= truth.*m.simulated && truth.*m.simulated <= i.high ? 1 : 0;
            }
        }
    }
};

void ExpectCoverage(const Hits& hits, const std::string& method)
{
    EXPECT_EQ(hits.missing, 0) << method;
    for (const Measure& m : kMeasures) {
        if (m.interval == nullptr) {
            continue;
        }
        const int count = hits.held.count(m.key) != 0 ? hits.held.at(m.key) : 0;
        EXPECT_GE(count, kRuns * 90 / 100) << method << ": " << m.name << " held in " << count << " of " << kRuns;
        EXPECT_LE(count, kRuns * 99 / 100) << method << ": " << m.name << " held in " << count << " of " << kRuns;
        std::cout << method << ": the interval for the " << m.name << " held the long-run value in " << count << " of "
                  << kRuns << " runs\n";
    }
}

// The demo's own long-run values at the setting, from 400,000 simulated
// seconds; they lie within 1.5 % of the textbook's, so the setting is one
// where the demo matches the textbook.
MeasureValues LongRun(const RunSettings& s)
{
    RunSettings longRun = s;
    longRun.seconds = 200000;
    longRun.warmup = 1000;
    longRun.replications = 2;
    longRun.seed = 77;
    const MeasureValues values = Summarise(longRun, RunReplications(longRun)).simulated.values;
    const std::optional<QueueTheory> theory = MarkovianTheory(s);
    EXPECT_TRUE(theory);
    for (const Measure& m : kMeasures) {
        EXPECT_NEAR(values.*m.simulated, (*theory).*m.theory, 0.015 * (*theory).*m.theory) << m.name;
    }
    return values;
}

// Within one run: 20 batch means of 47.5 s each.
TEST(Coverage, BatchMeansWithinOneRun)
{
    const RunSettings settings = SlowQueue(1000, 50, kRuns);
    const MeasureValues truth = LongRun(settings);
    Hits hits;
    for (const ReplicationResult& run : RunReplications(settings)) {
        hits.count(run.batchMeans, truth);
    }
    ExpectCoverage(hits, "batch means");
}

// Across replications: each interval from three independent runs of 200 s.
TEST(Coverage, AcrossReplications)
{
    constexpr int kReplications = 3;
    RunSettings settings = SlowQueue(200, 20, kRuns * kReplications);
    const MeasureValues truth = LongRun(settings);
    const std::vector<ReplicationResult> all = RunReplications(settings);
    settings.replications = kReplications;
    Hits hits;
    for (int run = 0; run < kRuns; ++run) {
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(run) * kReplications;
        hits.count(Summarise(settings, {first, first + kReplications}).ci95, truth);
    }
    ExpectCoverage(hits, "replications");
}

}  // namespace
}  // namespace waitline::batch
