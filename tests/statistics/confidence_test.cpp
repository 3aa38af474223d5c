// The interval arithmetic and the batch bookkeeping: the t factor against the
// t distribution itself, when an interval may exist, and the per-batch sums
// against what the engine itself counts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "control/form.h"
#include "engine/geometry.h"
#include "statistics/batch_means.h"
#include "statistics/confidence.h"

namespace waitline {
namespace {

// P(T <= q) for Student's t, by Simpson's rule over the density from 0 to q;
// far more accurate than the 2e-6 the factor promises.
double StudentCdf(double q, double df)
{
    const double logScale =
        std::lgamma((df + 1.0) / 2.0) - std::lgamma(df / 2.0) - 0.5 * std::log(df * std::numbers::pi);
    auto density = [&](double x) { return std::exp(logScale - (df + 1.0) / 2.0 * std::log1p(x * x / df)); };
    constexpr int kSteps = 20000;
    const double h = q / kSteps;
    double sum = density(0.0) + density(q);
    for (int k = 1; k < kSteps; ++k) {
        sum += density(k * h) * (k % 2 == 1 ? 4.0 : 2.0);
    }
    return 0.5 + sum * h / 3.0;
}

class StudentFactor : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(StudentFactor, IsTheQuantileThatLeavesTwoAndAHalfPercentAbove)
{
    const std::int64_t df = GetParam();
    EXPECT_NEAR(StudentCdf(StudentT975(df), static_cast<double>(df)), 0.975, 1e-6) << df << " degrees of freedom";
}

// Every table entry's neighbourhood, the switch to the expansion at 31, and far beyond.
INSTANTIATE_TEST_SUITE_P(DegreesOfFreedom, StudentFactor,
                         ::testing::Values(1, 2, 3, 4, 5, 7, 10, 13, 19, 24, 29, 30, 31, 32, 40, 60, 120, 1000,
                                           100000));

// A stretch of a run that served `served` packets, which spent `seconds` in
// the system between them.
RunTotals Stretch(std::int64_t served, double seconds)
{
    return {.ticks = 100,
            .elapsedMs = 1000,
            .sourced = served,
            .served = served,
            .timeInSystemMs = static_cast<std::int64_t>(seconds * 1000.0)};
}

// The mean time in the system as a ratio of sums: seconds over packets.
TEST(RatioInterval, WeighsEachStretchByItsPacketsAndStopsAtZero)
{
    struct Case {
        const char* what;
        std::vector<RunTotals> stretches;
        std::optional<std::pair<double, double>> interval;
    };
    const double t1 = 12.706205;  // one degree of freedom
    const double t3 = 3.182446;
    const std::vector<Case> cases{
        {"no stretch", {}, std::nullopt},
        {"one stretch", {Stretch(10, 20.0)}, std::nullopt},
        {"a stretch with too few packets", {Stretch(10, 20.0), Stretch(9, 20.0)}, std::nullopt},
        // Equal counts: the mean 2 with a standard error of 0.1.
        {"equal counts", {Stretch(10, 19.0), Stretch(10, 21.0)}, std::pair{2.0 - 0.1 * t1, 2.0 + 0.1 * t1}},
        // 2 s a packet over 10 and 3 s over 30, twice: the centre is 220/80,
        // not the mean of 2 and 3, and each pair departs from it by 7.5 s, so
        // the standard error is sqrt(4 * 7.5^2 / 3 / 4) / 20.
        {"unequal counts",
         {Stretch(10, 20.0), Stretch(30, 90.0), Stretch(10, 20.0), Stretch(30, 90.0)},
         std::pair{2.75 - t3 * std::sqrt(18.75) / 20.0, 2.75 + t3 * std::sqrt(18.75) / 20.0}},
        // The mean 2 with a standard error of 1 would reach down to -10.7.
        {"wide", {Stretch(10, 10.0), Stretch(10, 30.0)}, std::pair{0.0, 2.0 + t1}},
        // Heavy-tailed: one long stretch among short ones.
        {"heavy tail",
         {Stretch(10, 1.0), Stretch(10, 1.0), Stretch(10, 1.0), Stretch(10, 500.0)},
         std::pair{0.0, 12.575 + t3 * 12.475}},
    };
    for (const Case& c : cases) {
        const std::optional<ConfidenceInterval> interval = TimeInSystemIntervalFrom(c.stretches);
        ASSERT_EQ(interval.has_value(), c.interval.has_value()) << c.what;
        if (interval) {
            EXPECT_NEAR(interval->low, c.interval->first, 1e-5) << c.what;
            EXPECT_NEAR(interval->high, c.interval->second, 1e-5) << c.what;
        }
    }
}

// B − A from stretches in pairs. With equal counts in every stretch the
// delta method's scaled residuals are each stretch's departure from its mean,
// so the interval is the textbook paired-t interval of the per-pair
// differences; with unequal counts it keeps the ratio of sums for the centre.
TEST(DifferenceInterval, IsThePairedIntervalOfThePairsDifferences)
{
    struct Case {
        const char* what;
        std::vector<RunTotals> a;
        std::vector<RunTotals> b;
        std::optional<std::pair<double, double>> interval;
    };
    const double t1 = 12.706205;
    const double t3 = 3.182446;
    // Differences 0.5, 0.7, 0.3, 0.5: mean 0.5, standard error 0.08165 / 2.
    const double se = std::sqrt(0.08 / 3.0) / 2.0;
    const std::vector<Case> cases{
        {"one pair", {Stretch(10, 20.0)}, {Stretch(10, 25.0)}, std::nullopt},
        {"unmatched", {Stretch(10, 20.0), Stretch(10, 20.0)}, {Stretch(10, 20.0)}, std::nullopt},
        {"too few packets in B",
         {Stretch(10, 20.0), Stretch(10, 20.0)},
         {Stretch(10, 20.0), Stretch(9, 20.0)},
         std::nullopt},
        {"identical",
         {Stretch(10, 19.0), Stretch(10, 21.0)},
         {Stretch(10, 19.0), Stretch(10, 21.0)},
         std::pair{0.0, 0.0}},
        // A shift that the same packets give both: no spread at all, where
        // the two queues' own intervals are each 0.1 * t1 wide either side.
        {"a common shift",
         {Stretch(10, 19.0), Stretch(10, 21.0)},
         {Stretch(10, 24.0), Stretch(10, 26.0)},
         std::pair{0.5, 0.5}},
        {"equal counts",
         {Stretch(10, 10.0), Stretch(10, 20.0), Stretch(10, 30.0), Stretch(10, 40.0)},
         {Stretch(10, 15.0), Stretch(10, 27.0), Stretch(10, 33.0), Stretch(10, 45.0)},
         std::pair{0.5 - t3 * se, 0.5 + t3 * se}},
        // A's ratio 60/40 = 1.5, B's 80/40 = 2: B − A is 0.5 below 0 too.
        {"either sign",
         {Stretch(10, 25.0), Stretch(30, 35.0)},
         {Stretch(10, 10.0), Stretch(30, 70.0)},
         std::pair{0.5 - t1 * 1.0, 0.5 + t1 * 1.0}},
    };
    for (const Case& c : cases) {
        const MeasureIntervals intervals = DifferenceIntervalsFrom(c.a, 1, c.b, 1);
        const std::optional<ConfidenceInterval>& w = intervals.meanTimeInSystem;
        ASSERT_EQ(w.has_value(), c.interval.has_value()) << c.what;
        if (w) {
            EXPECT_NEAR(w->low, c.interval->first, 1e-9) << c.what;
            EXPECT_NEAR(w->high, c.interval->second, 1e-9) << c.what;
            // Every packet served, none lost, in both: no share to compare.
            EXPECT_FALSE(intervals.loss) << c.what;
        }
    }
}

// The controller at given settings, just after Go, seeded.
void StartRun(Form& form, std::string_view distribution, std::string_view arrivalRate, std::string_view serviceRate,
              std::string_view places, std::string_view servers, std::uint64_t seed)
{
    FormLoad(form);
    form.clockRandom.seed(seed);
    ASSERT_TRUE(ChooseEntry(form, ComboId::SourceCombo, distribution));
    ASSERT_TRUE(ChooseEntry(form, ComboId::ServiceCombo, distribution));
    ASSERT_TRUE(TypeText(form, ComboId::ArrivalCombo, arrivalRate));
    ASSERT_TRUE(TypeText(form, ComboId::ServeRateCombo, serviceRate));
    ASSERT_TRUE(ChooseEntry(form, ComboId::QueueCombo, places));
    ASSERT_TRUE(ChooseEntry(form, ComboId::ServerCombo, servers));
    Click(form, ButtonId::StartButton);
}

void RunTicks(Form& form, RunBatches& batches, std::int64_t ticks)
{
    for (std::int64_t k = 1; k <= ticks; ++k) {
        DeliverTimerMove(form);
        batches.afterTick(form.sim);
        if (k % 100 == 0) {
            DeliverTimerCheck(form);
        }
    }
}

// The batches recover each served packet's time in the system from the
// engine's running mean. Checked against the packets themselves, read as each
// one leaves its server, at heavy load with heavy-tailed times, where many
// packets leave in one tick and the counts run into the hundreds of thousands.
TEST(RunBatches, SumsExactlyWhatTheEngineCounts)
{
    Form form;
    StartRun(form, "Pareto 0.1", "50", "12", "10", "5", 11);
    constexpr std::int64_t kTicks = 400000;
    RunBatches batches(0, kTicks);
    std::int64_t exactMs = 0;
    std::int64_t lastDepth = 0;
    for (std::int64_t k = 1; k <= kTicks; ++k) {
        DeliverTimerMove(form);
        batches.afterTick(form.sim);
        if (k % 100 == 0) {
            DeliverTimerCheck(form);
        }
        // A packet whose service ended in this tick has just jumped right and
        // not moved on yet.
        for (const Packet& packet : form.sim.packets) {
            if (packet.PacketState == Pkt::Right && packet.Left == geometry::kColumnLeft + geometry::kExitJump) {
                exactMs += packet.PacketAge;
            }
        }
        lastDepth = form.sim.QueueDepth;
    }
    const Simulation& sim = form.sim;
    const RunTotals totals = batches.afterWarmup();
    ASSERT_GT(sim.PacketsServiced, 100000);
    EXPECT_EQ(totals.ticks, kTicks);
    EXPECT_EQ(totals.sourced, sim.PacketsSourced);
    EXPECT_EQ(totals.lost, sim.PacketsLost);
    EXPECT_EQ(totals.served, sim.PacketsServiced);
    EXPECT_EQ(totals.timeInSystemMs, exactMs);
    // The engine samples the depth at the start of every tick but the first:
    // the depth at the end of every tick but the last.
    EXPECT_NEAR(static_cast<double>(totals.depthTicks - lastDepth) / static_cast<double>(kTicks - 1),
                sim.MeanPktsInQueue, 1e-9 * sim.MeanPktsInQueue);
}

struct AvailabilityCase {
    const char* name;
    const char* arrivalRate;
    std::int64_t warmupTicks;
    std::int64_t runTicks;
    std::int64_t ticksRun;  // may stop short of runTicks
    bool available;
};

void PrintTo(const AvailabilityCase& c, std::ostream* out) { *out << c.name; }

class IntervalAvailability : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(IntervalAvailability, NeedsEveryBatchCompleteAndWithEnoughServed)
{
    const AvailabilityCase& c = GetParam();
    Form form;
    StartRun(form, "Exponential", c.arrivalRate, "5", "3", "1", 5);
    RunBatches batches(c.warmupTicks, c.runTicks);
    RunTicks(form, batches, c.ticksRun);
    const MeasureIntervals ci = batches.intervals();
    EXPECT_EQ(ci.loss.has_value(), c.available);
    EXPECT_EQ(ci.meanTimeInSystem.has_value(), c.available);
    EXPECT_EQ(ci.meanInSystem.has_value(), c.available);
    if (c.available) {
        EXPECT_LT(ci.meanInSystem->low, ci.meanInSystem->high);
        EXPECT_EQ(batches.afterWarmup().ticks, c.runTicks - c.warmupTicks);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntervalAvailability,
                         ::testing::Values(
                             // About 2.6 packets served a second: some 26 in each batch of 10 seconds.
                             AvailabilityCase{"enough", "3", 0, 20000, 20000, true},
                             AvailabilityCase{"enoughAfterWarmup", "3", 10000, 30000, 30000, true},
                             AvailabilityCase{"runNotFinished", "3", 0, 20000, 19999, false},
                             // About 2 packets in each batch.
                             AvailabilityCase{"tooFewServedInABatch", "0.2", 0, 20000, 20000, false},
                             // Fewer ticks after the warm-up than batches.
                             AvailabilityCase{"warmupLeavesTooLittle", "3", 19990, 20000, 20000, false}),
                         [](const ::testing::TestParamInfo<AvailabilityCase>& param) {
                             return std::string(param.param.name);
                         });

// Merging keeps every batch's data: each merged batch is two neighbours
// summed, and together they still cover the run from the first mark.
TEST(BatchMeans, MergedPairsAreTheSumsOfNeighbours)
{
    BatchMeans means;
    std::vector<RunTotals> marks;
    RunTotals now;
    for (int k = 0; k <= BatchMeans::kMaxBatches; ++k) {
        marks.push_back(now);
        means.mark(now);
        // Uneven batches, so that a wrong pairing shows in the intervals.
        now.ticks += 100 + k;
        now.elapsedMs += 1000 + 10 * k;
        now.sourced += 20 + k % 3;
        now.lost += 1 + k % 2;
        now.served += 15 + k % 4;
        now.timeInSystemMs += 9000 + 700 * (k % 5);
        now.waitMs += 3000 + 100 * (k % 7);
        now.depthTicks += 250 + 3 * k;
        now.busyTicks += 120 + k;
    }
    ASSERT_TRUE(means.full());
    means.mergePairs();
    EXPECT_EQ(means.complete(), BatchMeans::kMaxBatches / 2);
    EXPECT_EQ(means.covered().served, (marks.back() - marks.front()).served);
    std::vector<RunTotals> merged;
    for (std::size_t k = 0; k + 2 < marks.size(); k += 2) {
        merged.push_back(marks[k + 2] - marks[k]);
    }
    const MeasureIntervals expected = IntervalsFrom(merged, 2);
    const MeasureIntervals got = means.intervals(2, BatchMeans::kMaxBatches / 2);
    ASSERT_TRUE(expected.meanTimeInSystem && got.meanTimeInSystem);
    EXPECT_DOUBLE_EQ(got.meanTimeInSystem->low, expected.meanTimeInSystem->low);
    EXPECT_DOUBLE_EQ(got.utilisation->high, expected.utilisation->high);
    EXPECT_DOUBLE_EQ(got.loss->low, expected.loss->low);
}

}  // namespace
}  // namespace waitline
