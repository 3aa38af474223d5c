#include "statistics/run_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/form.h"
#include "statistics/measures.h"
#include "statistics/queue_theory.h"

namespace waitline {
namespace {

// A run driven as the window drives it: a tick every 10 ms and the check
// every simulated second, with a record that follows it from Go.
class RecordedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormLoad(form);
        form.clockRandom.seed(7);
        form.record = &record;
    }
    void go() { Click(form, ButtonId::StartButton); }
    void seconds(int n)
    {
        for (int s = 0; s < n; ++s) {
            for (int k = 0; k < RunRecord::kTicksPerSecond; ++k) {
                DeliverTimerMove(form);
                afterTick();
            }
            DeliverTimerCheck(form);
        }
    }
    // What the test keeps on its own, from the model alone.
    virtual void afterTick() {}

    Form form;
    RunRecord record;
};

TEST_F(RecordedRun, FromGoItAgreesWithTheWindowsOwnStatistics)
{
    TypeText(form, ComboId::ArrivalCombo, "5");
    TypeText(form, ComboId::ServeRateCombo, "2");
    ChooseEntry(form, ComboId::ServerCombo, "2");
    go();
    seconds(300);
    const Simulation& sim = form.sim;
    const SeriesMeasures m = record.measures();
    ASSERT_GT(sim.PacketsLost, 0);
    EXPECT_EQ(m.sourced, sim.PacketsSourced);
    EXPECT_EQ(m.served, sim.PacketsServiced);
    EXPECT_EQ(m.lost, sim.PacketsLost);
    const MeasureValues& v = m.values;
    EXPECT_DOUBLE_EQ(v.loss * 100.0, sim.PercentDropped);
    EXPECT_NEAR(v.meanTimeInSystem, sim.MeanWaitingTime, 1e-12);
    EXPECT_NEAR(v.sdTimeInSystem, sim.StdDevWaitingTime, 1e-9);
    EXPECT_DOUBLE_EQ(m.elapsed, 300.0);
    EXPECT_NEAR(v.throughput, sim.PacketsServiced / 300.0, 1e-12);
    EXPECT_GT(v.utilisation, 0.0);
    EXPECT_LE(v.utilisation, 1.0);
    EXPECT_LT(v.meanWaiting, v.meanInSystem);
    // A packet waits part of its time in the system; a server is busy for
    // each packet's service, W - Wq, and the step after it, so the busy
    // servers are X (W - Wq + 10 ms), up to the packets in service at the
    // ends of the series.
    EXPECT_GT(v.meanWaitBeforeService, 0.0);
    EXPECT_LT(v.meanWaitBeforeService, v.meanTimeInSystem);
    const double busy = v.throughput * (v.meanTimeInSystem - v.meanWaitBeforeService + 0.01);
    EXPECT_NEAR(v.utilisation * 2, busy, 0.01 * busy);

    ASSERT_EQ(record.rows().size(), 300U);
    const SeriesRow& last = record.rows().back();
    EXPECT_NEAR(last.time, 300.0, 1e-9);
    EXPECT_EQ(last.served, m.served);
    EXPECT_EQ(last.placesHeld, sim.QueueDepth);
    for (std::size_t i = 1; i < record.rows().size(); ++i) {
        EXPECT_NEAR(record.rows()[i].time - record.rows()[i - 1].time, 1.0, 1e-9);
    }
    // Some 300 packets a minute: by now every batch holds enough of them.
    EXPECT_TRUE(last.meanTimeBand);
    EXPECT_TRUE(m.intervals.loss);
}

// The histogram must hold every time served, each in the bin it falls in,
// however often its bins were merged: compare it with one the test counts
// at the record's final width.
class HistogramRun : public RecordedRun {
protected:
    void afterTick() override
    {
        for (int k = 0; k < form.sim.servedInTickCount; ++k) {
            times.push_back(form.sim.servedInTick[k]);
        }
    }
    std::vector<std::int32_t> times;
};

TEST_F(HistogramRun, CountsEveryTimeInItsBinAfterTheBinsWiden)
{
    ChooseEntry(form, ComboId::ServiceCombo, "Pareto 0.5");  // long, uneven times
    TypeText(form, ComboId::ServeRateCombo, "0.5");
    go();
    seconds(600);
    const TimeHistogram& h = record.histogram();
    ASSERT_GT(h.binWidthMs, 10);
    EXPECT_EQ(h.binWidthMs % 10, 0);
    std::array<std::int64_t, TimeHistogram::kBinCount> expected{};
    for (const std::int32_t t : times) {
        ASSERT_LT(t / h.binWidthMs, TimeHistogram::kBinCount);
        ++expected[t / h.binWidthMs];
    }
    EXPECT_EQ(h.counts, expected);
    EXPECT_EQ(static_cast<std::int64_t>(times.size()), record.measures().served);
}

TEST_F(RecordedRun, LastMinuteOfPlacesHeldIsSampledEveryTenthSecondOldestFirst)
{
    go();
    seconds(75);
    const std::vector<DepthSample> samples = record.depthSamples();
    ASSERT_EQ(samples.size(), RunRecord::kDepthSamples);
    EXPECT_NEAR(samples.front().time, 15.1, 1e-9);
    EXPECT_NEAR(samples.back().time, 75.0, 1e-9);
    EXPECT_EQ(samples.back().placesHeld, form.sim.QueueDepth);
}

struct SettingsChange {
    const char* what;
    void (*apply)(Form&);
    bool newSeries;
};

class SeriesFollowsSettings : public ::testing::TestWithParam<SettingsChange> {};

TEST_P(SeriesFollowsSettings, StartsANewSeriesOnlyWhenWhatIsInUseChanges)
{
    Form form;
    RunRecord record;
    FormLoad(form);
    form.record = &record;
    record.restart(form.sim);
    Click(form, ButtonId::StartButton);
    for (int k = 0; k < 500; ++k) {
        DeliverTimerMove(form);
    }
    const std::uint64_t before = record.seriesNumber();
    ASSERT_GT(record.rows().size(), 0U);

    GetParam().apply(form);
    DeliverTimerCheck(form);  // applies typed structure; must not start a series by itself

    EXPECT_EQ(record.seriesNumber() != before, GetParam().newSeries);
    if (GetParam().newSeries) {
        EXPECT_EQ(record.rows().size(), 0U);
        EXPECT_EQ(record.measures().served, 0);
        EXPECT_EQ(record.settings(), SettingsInUse(form.sim));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SeriesFollowsSettings,
    ::testing::Values(
        SettingsChange{"nothing", [](Form&) {}, false},
        SettingsChange{"an unreadable rate", [](Form& f) { TypeText(f, ComboId::ArrivalCombo, "abc"); }, false},
        SettingsChange{"the same rate written otherwise", [](Form& f) { TypeText(f, ComboId::ArrivalCombo, " 1.0 "); },
                       false},
        SettingsChange{"a new arrival rate", [](Form& f) { TypeText(f, ComboId::ArrivalCombo, "2"); }, true},
        SettingsChange{"a new service rate", [](Form& f) { TypeText(f, ComboId::ServeRateCombo, "0.5"); }, true},
        SettingsChange{"a distribution", [](Form& f) { ChooseEntry(f, ComboId::SourceCombo, "Uniform"); }, true},
        SettingsChange{"the queue length", [](Form& f) { ChooseEntry(f, ComboId::QueueCombo, "5"); }, true},
        SettingsChange{"a typed server count the check applies",
                       [](Form& f) { TypeText(f, ComboId::ServerCombo, "2"); }, true},
        SettingsChange{"a refused server count", [](Form& f) { TypeText(f, ComboId::ServerCombo, "9"); }, false},
        SettingsChange{"Pause", [](Form& f) { Click(f, ButtonId::PauseButton); }, false},
        SettingsChange{"Stop", [](Form& f) { Click(f, ButtonId::StartButton); }, false}),
    [](const ::testing::TestParamInfo<SettingsChange>& change) {
        std::string name;
        for (const char* c = change.param.what; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
        }
        return name;
    });

TEST_F(RecordedRun, GoStartsAFreshSeries)
{
    go();
    seconds(5);
    const std::uint64_t first = record.seriesNumber();
    go();  // Stop: the series goes on while the packets finish
    seconds(2);
    EXPECT_EQ(record.seriesNumber(), first);
    EXPECT_EQ(record.rows().size(), 7U);
    go();
    EXPECT_NE(record.seriesNumber(), first);
    EXPECT_EQ(record.rows().size(), 0U);
}

TEST_F(RecordedRun, ALongSeriesIsThinnedToEveryOtherSecondInItsFixedRows)
{
    go();
    seconds(static_cast<int>(RunRecord::kRowCapacity) + 10);
    EXPECT_EQ(record.rowStepSeconds(), 2);
    const auto rows = record.rows();
    ASSERT_EQ(rows.size(), RunRecord::kRowCapacity / 2 + 5);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NEAR(rows[i].time, 2.0 * static_cast<double>(i + 1), 1e-6) << i;
    }
    EXPECT_EQ(rows.back().served, record.measures().served);
}

TEST(TickStep, MattersFromTwoPacketsASecond)
{
    Settings s;
    EXPECT_FALSE(TickStepMatters(s));  // 1 and 1
    s.arrivalRate = 20.0;
    s.serviceRate = 5.0;
    EXPECT_TRUE(TickStepMatters(s));
    s.arrivalRate = 0.5;
    s.serviceRate = 2.0;
    EXPECT_TRUE(TickStepMatters(s));
    s.serviceRate = 1.9;
    EXPECT_FALSE(TickStepMatters(s));
}

// The band drawn around the running mean must hold the long-run value about
// 95 % of the time. M/M/1/2 at 1 packet a second: the demo's steps move its
// long-run values by under 1 %, far inside a run's interval, so the textbook
// values serve as the truth. Each run lasts until 10 batches of 32 s are
// complete after the warm-up.
TEST(RecordCoverage, TheIntervalsHoldTheLongRunValuesAboutNineteenTimesInTwenty)
{
    constexpr int kRuns = 100;
    constexpr int kSeconds = 30 + 10 * 32;
    const QueueTheory truth =
        MarkovianTheory(Settings{Distribution::Exponential, Distribution::Exponential, 1.0, 1.0, 1, 2}).value();
    std::map<std::string_view, int> held;
    int missing = 0;
    for (int run = 0; run < kRuns; ++run) {
        Form form;
        RunRecord record;
        FormLoad(form);
        form.clockRandom.seed(5000 + static_cast<std::uint64_t>(run));
        ChooseEntry(form, ComboId::QueueCombo, "2");
        form.record = &record;
        Click(form, ButtonId::StartButton);
        for (int k = 0; k < kSeconds * RunRecord::kTicksPerSecond; ++k) {
            DeliverTimerMove(form);
        }
        const MeasureIntervals ci = record.intervals();
        if (!ci.loss) {
            ++missing;  // a batch served too few packets: not yet available
            continue;
        }
        for (const Measure& m : kMeasures) {
            if (m.interval != nullptr) {
                const std::optional<ConfidenceInterval>& i = ci.*m.interval;
                ASSERT_TRUE(i) << m.name;
                held[m.key] += i->low <= truth.*m.theory && truth.*m.theory <= i->high ? 1 : 0;
            }
        }
    }
    const int runs = kRuns - missing;
    for (const Measure& m : kMeasures) {
        if (m.interval == nullptr) {
            continue;
        }
        std::cout << "the record's interval for the " << m.name << " held in " << held[m.key] << " of " << runs << "\n";
        EXPECT_GE(held[m.key], runs * 90 / 100) << m.name;
        EXPECT_LE(held[m.key], runs * 99 / 100) << m.name;
    }
    EXPECT_LE(missing, kRuns / 20);
}

}  // namespace
}  // namespace waitline
