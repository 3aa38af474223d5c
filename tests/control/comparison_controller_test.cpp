// Two queues fed the same packets, driven by one Go, one Pause and one speed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "control/comparison_controller.h"
#include "engine/display_model.h"
#include "statistics/run_record.h"
#include "tests/support/busy_run.h"

namespace waitline {
namespace {

using test::TickState;

constexpr std::uint64_t kSeed = 1;

Settings With(Settings s, double arrivalRate, double serviceRate, int servers, int places)
{
    s.arrivalRate = arrivalRate;
    s.serviceRate = serviceRate;
    s.servers = servers;
    s.queueLength = places;
    return s;
}

Settings Busy() { return With(Settings{}, 5.0, 1.0, 2, 10); }

const Simulation& Sim(const ComparisonController& c, QueueSide side) { return c.queue(side).sim; }

// Go, then move events until `seconds` of simulated time have passed.
void RunFor(ComparisonController& c, double seconds)
{
    if (!c.running()) {
        c.goOrStop();
    }
    while (Sim(c, QueueSide::A).SimTime < seconds) {
        ASSERT_TRUE(c.moveEvent());
        if (Sim(c, QueueSide::A).TickCount % kTicksPerSecond == 0) {
            c.checkEvent();
        }
    }
}

// Identical A and B run as one queue: the same picture and the same
// statistics after every tick, at every speed, and a table of differences of
// exactly 0.
TEST(ComparisonController, IdenticalQueuesRunAlikeTickByTick)
{
    for (const LectureSpeed speed : {LectureSpeed::RealTime, LectureSpeed::Quadruple}) {
        ComparisonController c(kSeed);
        c.load(Busy());
        c.setSpeed(speed);
        c.goOrStop();
        for (int event = 0; event < 3000; ++event) {
            ASSERT_TRUE(c.moveEvent());
            ASSERT_EQ(TickState(Sim(c, QueueSide::A)), TickState(Sim(c, QueueSide::B))) << "event " << event;
            if (event % 100 == 99) {
                c.checkEvent();
                ASSERT_EQ(Sim(c, QueueSide::A).display.lblMeanWaitingTime.caption,
                          Sim(c, QueueSide::B).display.lblMeanWaitingTime.caption);
            }
        }
        const int perEvent = speed == LectureSpeed::Quadruple ? 4 : 1;
        EXPECT_EQ(Sim(c, QueueSide::B).TickCount, 3000 * perEvent);
        for (const ComparedRow& row : c.rows()) {
            EXPECT_EQ(row.difference, 0.0);
            EXPECT_EQ(row.theoryA, row.theoryB);
            if (row.interval) {
                EXPECT_EQ(row.interval->low, 0.0);
                EXPECT_EQ(row.interval->high, 0.0);
            }
        }
        if (speed == LectureSpeed::Quadruple) {
            EXPECT_TRUE(c.rows()[1].interval) << "the paired interval of W after two minutes";
        }
    }
}

// One Go, one Pause, one step and one Stop reach both queues; with the same
// arrival settings the same packets, colours and all, arrive at the same
// ticks, whatever the servers do with them.
TEST(ComparisonController, OneGoDrivesBothOnTheSamePackets)
{
    ComparisonController c(kSeed);
    c.load(Busy());
    ASSERT_TRUE(c.setB(With(Busy(), 5.0, 3.0, 1, 4)));
    c.goOrStop();
    ASSERT_TRUE(Sim(c, QueueSide::A).Running && Sim(c, QueueSide::B).Running);
    int differentPlaces = 0;
    for (int tick = 0; tick < 2000; ++tick) {
        ASSERT_TRUE(c.moveEvent());
        const Simulation& a = Sim(c, QueueSide::A);
        const Simulation& b = Sim(c, QueueSide::B);
        ASSERT_EQ(a.TickCount, b.TickCount);
        ASSERT_EQ(a.shared.lastSerial, b.shared.lastSerial) << "tick " << tick;
        ASSERT_EQ(a.display.lblPacketsSourced.caption, b.display.lblPacketsSourced.caption);
        differentPlaces += static_cast<int>(a.placesTaken != b.placesTaken);
    }
    EXPECT_GT(differentPlaces, 0) << "B's servers and places should make a difference";

    c.pauseOrContinue();
    EXPECT_TRUE(IsPaused(c.queue(QueueSide::A)) && IsPaused(c.queue(QueueSide::B)));
    EXPECT_FALSE(c.moveEvent());
    const std::int64_t ticks = Sim(c, QueueSide::B).TickCount;
    EXPECT_TRUE(c.step());
    EXPECT_EQ(Sim(c, QueueSide::A).TickCount, ticks + 1);
    EXPECT_EQ(Sim(c, QueueSide::B).TickCount, ticks + 1);
    c.pauseOrContinue();
    c.goOrStop();
    EXPECT_FALSE(Sim(c, QueueSide::A).Running || Sim(c, QueueSide::B).Running);
}

// Each preset sets what its caption says, from the start-up settings and
// from a queue whose servers fill its places; a running pair stops.
TEST(ComparisonController, PresetsSetWhatTheySay)
{
    const Settings start;
    Settings regular = With(start, 0.8, 1.0, 1, 10);
    regular.service = Distribution::Regular;
    const Settings full = With(start, 1.0, 1.0, 3, 3);
    struct Case {
        PresetId preset;
        Settings before;
        Settings a;
        Settings b;
    };
    const Case cases[] = {
        {PresetId::Pooling, start, With(start, 1.5, 2.0, 1, 6), With(start, 1.5, 1.0, 2, 6)},
        {PresetId::Variability, start, With(start, 0.8, 1.0, 1, 10), regular},
        {PresetId::OneMorePlace, start, start, With(start, 1.0, 1.0, 1, 4)},
        {PresetId::OneMoreServer, start, start, With(start, 1.0, 1.0, 2, 3)},
        {PresetId::OneMoreServer, full, full, With(start, 1.0, 1.0, 4, 4)},
        {PresetId::FasterService, start, start, With(start, 1.0, 2.0, 1, 3)},
    };
    for (const Case& k : cases) {
        ComparisonController c(kSeed);
        c.load(k.before);
        RunFor(c, 1.0);
        const Settings a = c.applyPreset(k.preset, k.before);
        const std::string name(Preset(k.preset).name);
        EXPECT_EQ(a, k.a) << name;
        EXPECT_EQ(SettingsInUse(Sim(c, QueueSide::A)), k.a) << name;
        EXPECT_EQ(SettingsInUse(Sim(c, QueueSide::B)), k.b) << name;
        EXPECT_FALSE(c.running()) << name;
    }
}

// At pooling the table carries both textbooks and, after a quarter of an
// hour, a paired interval of W that holds the textbook's difference and is
// at most 0.6 of the width that the two queues' own intervals give together.
TEST(ComparisonController, PoolingTableHoldsTheTextbooksDifference)
{
    ComparisonController c(kSeed);
    c.load(Settings{});
    c.applyPreset(PresetId::Pooling, Settings{});
    RunFor(c, 900.0);
    const auto rows = c.rows();
    const ComparedRow& w = rows[1];
    ASSERT_TRUE(w.interval && w.theoryA && w.theoryB);
    const double textbook = *w.theoryB - *w.theoryA;
    EXPECT_LE(w.interval->low, textbook);
    EXPECT_GE(w.interval->high, textbook);
    const auto own = [&](QueueSide side) {
        const std::optional<ConfidenceInterval> i = c.measures(side).intervals.meanTimeInSystem;
        return i ? i->high - i->low : 0.0;
    };
    EXPECT_LT(w.interval->high - w.interval->low, 0.6 * std::hypot(own(QueueSide::A), own(QueueSide::B)));
}

}  // namespace
}  // namespace waitline
