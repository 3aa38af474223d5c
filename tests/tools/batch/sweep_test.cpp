// Sweeps: the values a range gives, every point the very run a single run of
// its settings is (the same seeds, the same textbook values), whatever the
// number of workers; cancelling; and the workers' lowered priority.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runs/run_csv.h"
#include "runs/sweep.h"
#include "runs/what_if.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_report.h"

namespace waitline::batch {
namespace {

// One range to sweep and the values expected from it.
struct Range {
    double from, to, step;
    // Note that an empty list here stands for a range that is refused, not for a range with no
    // points.
    std::vector<double> values;  // empty: more than the most points
};

TEST(Sweep, ValuesAreTheDecimalsTheRangeNames)
{
    const std::vector<Range> ranges{
        {0.1, 0.3, 0.1, {0.1, 0.2, 0.3}},  // a double sum would give 0.30000000000000004
        {0.4, 3.0, 0.4, {0.4, 0.8, 1.2, 1.6, 2.0, 2.4, 2.8}},
        {1, 5, 2, {1, 3, 5}},
        {1, 6, 2, {1, 3, 5}},  // TO need not be a point
        {2, 2, 1, {2}},
        {0.000001, 0.000003, 0.000001, {0.000001, 0.000002, 0.000003}},
        {0.7, 1.0, 0.1, {0.7, 0.8, 0.9, 1.0}},
        {0.001, 1.001, 0.001, {}},  // 1001 points: 1000 is the most
        {0.01, 50, 0.01, {}},
    };
    for (const Range& r : ranges) {
        // A range with too many points has no count.
        if (r.values.empty()) {
            EXPECT_EQ(SweepCount(r.from, r.to, r.step), std::nullopt) << r.from << ":" << r.to << ":" << r.step;
        } else {
            // Each value must be exactly the double its decimal names: 0.3 itself, not an
            // accumulated 0.1 + 0.1 + 0.1.
            EXPECT_EQ(SweepValues(r.from, r.to, r.step), r.values) << r.from << ":" << r.to << ":" << r.step;
        }
    }
    // 0.001 to 1.0 in steps of 0.001 is exactly 1000 points, the most allowed.
    const std::vector<double> most = SweepValues(0.001, 1.0, 0.001);
    ASSERT_EQ(most.size(), kMostSweepPoints);
    // Index 299 is the 300th point, 300 × 0.001, which must equal the literal 0.3.
    EXPECT_EQ(most[299], 0.3);
    EXPECT_EQ(most.back(), 1.0);
}

// A sweep runs exactly the distinct values asked for, never past TO, each as
// its option reads it, or it is refused with a line that says why.
TEST(Sweep, RunsExactlyTheValuesAskedForOrRefuses)
{
    // One --sweep argument with either the values it must give or a fragment of its refusal.
    struct Asked {
        std::string sweep;
        std::vector<double> values;  // none: refused
        std::string refusal;         // a part of the refusal's line
    };
    // A TO just short of a point drops that point. Exponents and a leading '.' are accepted. A
    // from equal to to gives one point whatever the step.
    const std::vector<Asked> asked{
        {"arrival-rate=0.1:0.39999999999:0.1", {0.1, 0.2, 0.3}, ""},
        {"servers=1:2.9999999999:1", {1, 2}, ""},
        {"arrival-rate=0.0000012345:0.0000012346:0.00000000001",
         {1.2345e-6, 1.23451e-6, 1.23452e-6, 1.23453e-6, 1.23454e-6, 1.23455e-6, 1.23456e-6, 1.23457e-6, 1.23458e-6,
          1.23459e-6, 1.2346e-6},
         ""},
        {"service-rate=1e-1:3E-1:.1", {0.1, 0.2, 0.3}, ""},
        {"queue-length=10:10:0.00000000000000001", {10}, ""},
        {"arrival-rate=1:1.0000003:0.0000000002", {}, "more than 1000 points"},
        {"arrival-rate=0.0000009996:0.000002:0.000001",
         {},
         "reaches 0.0000009996, but --arrival-rate must be a number from 0.000001"},
        {"arrival-rate=1:1.00000000000000001:0.00000000000000001", {}, "1 and 1.00000000000000001 are the same number"},
        {"arrival-rate=1:2:0.0000000000000000001", {}, "more digits than can be counted exactly"},
        {"arrival-rate=1e-30:1:1", {}, "more digits than can be counted exactly"},
        {"servers=1:2:0.5", {}, "reaches 1.5"},
        {"arrival-rate=2:1.9999999999:0.1", {}, "FROM must not be more than TO"},
        {"arrival-rate=1:2:-0", {}, "STEP must be more than 0"},
        {"arrival-rate=1:2:1x", {}, "--sweep must be NAME=FROM:TO:STEP"},
    };
    for (const Asked& a : asked) {
        const std::vector<std::string_view> arguments{"--sweep", a.sweep};
        // Each case is parsed alone as a single --sweep option.
        const ParsedOptions parsed = ParseOptions(arguments);
        if (a.values.empty()) {
            EXPECT_EQ(parsed.action, ParsedOptions::Action::Refuse) << a.sweep;
            // Only a fragment of the refusal is checked, so the rest of the wording can change.
            EXPECT_NE(parsed.error.find(a.refusal), std::string::npos) << a.sweep << ": " << parsed.error;
        } else {
            ASSERT_EQ(parsed.action, ParsedOptions::Action::Run) << a.sweep << ": " << parsed.error;
            // at(0) throws, failing the case, if no sweep was recorded.
            EXPECT_EQ(parsed.options.sweeps.at(0).values, a.values) << a.sweep;
        }
    }
    // 501 steps of 0.0000000002 from 1: 501 different rates, the last 1.0000001.
    const std::vector<std::string_view> fine{"--sweep", "arrival-rate=1:1.0000001:0.0000000002"};
    // From 1 to 1.0000001 in steps of 0.0000000002 is 500 steps, so 501 points including the
    // start.
    const std::vector<double> values = ParseOptions(fine).options.sweeps.at(0).values;
    ASSERT_EQ(values.size(), 501U);
    EXPECT_EQ(values.back(), 1.0000001);
    // adjacent_find with greater_equal finds the first pair whose later value is not larger.
    // Finding none means the values strictly increase, so all 501 are distinct.
    EXPECT_TRUE(std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end());
}

// Records a failure if the options are refused, but still returns whatever options were parsed.
Options Parsed(std::vector<std::string_view> arguments)
{
    const ParsedOptions parsed = ParseOptions(arguments);
    EXPECT_EQ(parsed.action, ParsedOptions::Action::Run) << parsed.error;
    return parsed.options;
}

// A point's report holds its simulated values, intervals, textbook values and
// warnings: equal reports, equal runs.
std::string SingleRunReport(const RunSettings& settings)
{
    // Runs the replications on one worker, summarises them and renders the JSON report.
    return JsonReport(settings, Summarise(settings, RunReplications(settings, {1})));
}

TEST(Sweep, EveryPointIsTheSingleRunOfItsSettings)
{
    // Arrival rates 1 and 3 by servers 1 and 2 give a 2 × 2 grid of four points.
    const Options options = Parsed({"--sweep", "arrival-rate=1:3:2", "--sweep", "servers=1:2:1", "--seconds", "150",
                                    "--replications", "3", "--seed", "11"});
    const std::vector<SweepPoint> points = GridPoints(options.settings, options.sweeps);
    ASSERT_EQ(points.size(), 4U);
    // Dereferencing assumes the sweep was not cancelled; it runs on three workers.
    const std::vector<Summary> summaries = *RunSweep(points, {3});
    for (std::size_t p = 0; p < points.size(); ++p) {
        const RunSettings& at = points[p].settings;
        // at[k] is the point's value on the k-th axis, in the order the sweeps were given.
        EXPECT_EQ(at.arrivalRate, points[p].at[0]);
        EXPECT_EQ(at.servers, points[p].at[1]);
        // Every point keeps the base seed, so all points share the same random numbers.
        EXPECT_EQ(at.seed, 11U);
        // Equal JSON reports mean equal simulated values, intervals, textbook values and warnings.
        EXPECT_EQ(JsonReport(at, summaries[p]), SingleRunReport(at)) << "point " << p;
    }
    // Common random numbers: the same value in another sweep is the same run.
    const Options shifted = Parsed(
        {"--sweep", "arrival-rate=3:5:2", "--servers", "2", "--seconds", "150", "--replications", "3", "--seed", "11"});
    const std::vector<SweepPoint> others = GridPoints(shifted.settings, shifted.sweeps);
    // With the first axis outer, points are (1,1), (1,2), (3,1), (3,2), so points[3] is arrival 3
    // with 2 servers. This is the same as others[0].
    EXPECT_EQ(JsonReport(others[0].settings, (*RunSweep(others, {1}))[0]),
              JsonReport(points[3].settings, summaries[3]));
}

// Random sweeps and grids, on a random number of workers: each point's line
// is the line a single run of its settings prints.
TEST(Sweep, RandomSweepsAreTheirPointsSingleRuns)
{
    // A fixed seed makes the random rounds the same on every test run.
    std::mt19937 random(2026);
    // The four settings a sweep can vary.
    const std::array<SweptSetting, 4> all{SweptSetting::ArrivalRate, SweptSetting::ServiceRate, SweptSetting::Servers,
                                          SweptSetting::QueueLength};
    for (int round = 0; round < 12; ++round) {
        RunSettings base;
        // Runs are kept short so that twelve rounds of up to nine points stay quick.
        base.seconds = 40;
        base.warmup = 4;
        base.seed = random();
        base.replications = 1 + static_cast<int>(random() % 3);
        base.arrival = static_cast<Distribution>(random() % kDistributionNames.size());
        // Ten places leave room for any number of servers up to 5.
        base.queueLength = 10;
        std::vector<SweepAxis> axes;
        // Two axes are drawn at random. A repeat of the first is skipped, so a round has one axis
        // or two.
        for (const SweptSetting setting : {all[random() % 4], all[random() % 4]}) {
            if (!axes.empty() && axes.front().setting == setting) {
                continue;
            }
            const SettingLimits limits = LimitsOf(setting);
            // Never more servers than places: up to 5 servers, from 5 places.
            const double lowest = setting == SweptSetting::QueueLength ? 5.0 : 1.0;
            // Whole settings start 0 to 2 above the lowest with step 1. Rates start at a multiple
            // of 0.25 up to 5 with step 0.25 to 1, so at most 5 + 2 × 1 = 7 is reached. Servers
            // reach at most 5 and places at most 9.
            const double from = limits.whole ? lowest + double(random() % 3) : 0.25 * double(1 + random() % 20);
            const double step = limits.whole ? 1.0 : 0.25 * double(1 + random() % 4);
            axes.push_back({setting, SweepValues(from, from + 2 * step, step)});
        }
        const std::vector<SweepPoint> points = GridPoints(base, axes);
        // One to four workers.
        const std::vector<Summary> summaries = *RunSweep(points, {1 + unsigned(random() % 4)});
        const std::string sweep = SweepCsv(points, summaries);
        std::string singles;
        for (std::size_t p = 0; p < points.size(); ++p) {
            const std::string single =
                CsvReport(points[p].settings, Summarise(points[p].settings, RunReplications(points[p].settings, {1})));
            // The sweep CSV has one header. The first single run keeps its header, and the later
            // ones drop everything up to and including their first newline.
            singles += p == 0 ? single : single.substr(single.find('\n') + 1);
        }
        EXPECT_EQ(sweep, singles) << "round " << round;
        // The first axis is the outer one.
        if (axes.size() == 2) {
            // With three values on each axis, points 0 to 2 share the first axis's first value,
            // and point 3 moves to its second.
            EXPECT_EQ(points[0].at[0], points[2].at[0]);
            EXPECT_NE(points[0].at[0], points[3].at[0]);
        }
    }
}

TEST(Sweep, WorkersChangeNothingButTheTime)
{
    const Options options = Parsed({"--sweep", "queue-length=2:5:1", "--arrival-rate", "2", "--seconds", "120",
                                    "--replications", "2", "--format", "json"});
    const std::vector<SweepPoint> points = GridPoints(options.settings, options.sweeps);
    // Reports from one worker, five workers, and two low-priority workers must be identical.
    const std::string one = SweepReport(options, points, *RunSweep(points, {1}));
    EXPECT_EQ(SweepReport(options, points, *RunSweep(points, {5})), one);
    EXPECT_EQ(SweepReport(options, points, *RunSweep(points, {2, true})), one);
}

TEST(Sweep, CancelledSweepStopsAndGivesNothing)
{
    // Ten points of two million seconds each, so the sweep is still running when it is cancelled.
    const Options options = Parsed({"--sweep", "arrival-rate=1:10:1", "--seconds", "2000000"});
    const std::vector<SweepPoint> points = GridPoints(options.settings, options.sweeps);
    // The watch is shared with the workers: they add to secondsDone, and the canceller sets
    // cancelled.
    RunWatch watch;
    std::thread canceller([&] {
        // Waits until 1000 simulated seconds are done, so the cancel arrives mid-run.
        while (watch.secondsDone.load() < 1000) {
            std::this_thread::yield();
        }
        watch.cancelled = true;
    });
    // A cancelled sweep returns no results, not even for points that finished.
    EXPECT_EQ(RunSweep(points, {2}, &watch), std::nullopt);
    canceller.join();
    // Each worker stops within a simulated second of the cancel.
    EXPECT_LT(watch.secondsDone.load(), 1000 + 100'000);
}

TEST(Sweep, LowPriorityWorkersAreThreadsOfTheirOwnAndNice)
{
    // getpriority with PRIO_PROCESS and a thread id reads that one thread's nice value on Linux.
    const int callersNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::vector<pid_t> threads(6);
    std::vector<int> nice(6);
    // Six items shared among two low-priority workers; each item records the thread it ran on and
    // that thread's nice value.
    ShareWork(6, {2, true}, [&](std::size_t i) {
        threads[i] = gettid();
        nice[i] = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    });
    for (std::size_t i = 0; i < threads.size(); ++i) {
        // No item may run on the calling thread.
        EXPECT_NE(threads[i], gettid());
        // 19 is the lowest scheduling priority on Linux.
        EXPECT_EQ(nice[i], 19);
    }
    // Lowering the workers' priority must leave the caller's nice value as it was.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), callersNice);
}

TEST(WhatIf, OffersTheLessonsRangeAndRefusesRangesThatCannotRun)
{
    RunSettings base =
        WhatIfBase(Settings{Distribution::Exponential, Distribution::Exponential, 1.0, 1.0, 2, 5}, 3600, 4);
    // 0.4 to 3.0 giving 14 values means a step of 0.2: (3.0 - 0.4) / 0.2 = 13 steps plus the
    // start.
    const SweepRange rates = FirstRange(base, SweptSetting::ArrivalRate);  // offered load 0.2 to 1.5
    EXPECT_EQ(SweepValues(rates.from, rates.to, rates.step).size(), 14U);
    EXPECT_EQ(rates.from, 0.4);
    EXPECT_EQ(rates.to, 3.0);
    // With three places, the servers range can only be 1 to 3.
    base.queueLength = 3;
    const SweepRange servers = FirstRange(base, SweptSetting::Servers);
    EXPECT_EQ(SweepValues(servers.from, servers.to, servers.step), (std::vector<double>{1, 2, 3}));
    struct Refused {
        SweptSetting setting;
        SweepRange range;
        std::string reason;
    };
    // Each bad range must be refused with a reason containing the given words.
    const std::vector<Refused> refused{
        {SweptSetting::ArrivalRate, {2, 1, 0.5}, "must not be more than"},
        {SweptSetting::ServiceRate, {1, 2, 0}, "step must be more than 0"},
        {SweptSetting::ArrivalRate, {0.01, 20, 0.01}, "more than 1000 points"},
        {SweptSetting::ArrivalRate, {40, 60, 10}, "reaches 60"},
        {SweptSetting::Servers, {1, 2, 0.5}, "reaches 1.5"},
        {SweptSetting::QueueLength, {3, 11, 1}, "reaches 11"},
        {SweptSetting::ServiceRate, {0.0000005, 1, 0.5}, "reaches 0.0000005"},
        {SweptSetting::Servers, {1, 5, 1}, "At 4 there would be more servers than places"},
        {SweptSetting::QueueLength, {1, 3, 1}, "At 1 there would be more servers than places"},
    };
    for (const Refused& r : refused) {
        EXPECT_NE(RangeProblem(base, r.setting, r.range).find(r.reason), std::string::npos)
            << SweptName(r.setting) << ": " << RangeProblem(base, r.setting, r.range);
    }
    // An empty string means the range can run.
    EXPECT_EQ(RangeProblem(base, SweptSetting::Servers, servers), "");
    // The curve of a count has a value at each whole setting the places allow.
    const std::vector<CurvePoint> curve = TheoryCurve(base, SweptSetting::QueueLength, 1, 4, MeasureKeyed("loss"));
    ASSERT_EQ(curve.size(), 3U);
    EXPECT_EQ(curve.front().x, 2.0);
    // The first point's loss must equal the exact textbook value for two places.
    EXPECT_EQ(curve.front().y, ExactTheory(Settings{Distribution::Exponential, Distribution::Exponential, 1, 1, 2, 2})
                                   .theory->lossProbability);
}

}  // namespace
}  // namespace waitline::batch
