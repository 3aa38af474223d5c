/*
 * Exercises TimerMoveTimer, the step that advances a Simulation by one tick of 0.01 simulated
 * seconds, through exact traces and long randomised runs. Each test fills a TestSimulation's combo
 * texts, queue length and server count, seeds its random source, calls go() and then ticks,
 * reading back packet states, pixel positions, counters and label captions. Settings made before
 * go() shape the whole run, while changes made between ticks test how the step copes with a queue
 * resized or a run stopped part-way. CheckInvariants returns an empty string when the model agrees
 * with itself, and the long runs assert that after every tick.
 */
#include "engine/tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/invariants.h"
#include "engine/packet_stream.h"
#include "tests/engine/test_simulation.h"

namespace waitline {
namespace {

using testing::TestSimulation;

// Advances the simulation by n ticks, one TimerMoveTimer call each; with n of 0 or less nothing
// happens.
void Ticks(Simulation& sim, int n)
{
    for (int k = 0; k < n; ++k) {
        TimerMoveTimer(sim);
    }
}

// The counters stop at the ends of their range, and add exactly within it.
TEST(AddSaturatingTest, AgreesWithA64BitSumCutToTheRange)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    static_assert(AddSaturating(kMax, 1) == kMax && AddSaturating(kMin, -1) == kMin);
    // kMin + kMax is -1 because the two's-complement range has one more negative value than
    // positive, so that sum lies inside the range and is not clamped.
    static_assert(AddSaturating(kMax - 10, 10) == kMax && AddSaturating(kMin, kMax) == -1);
    std::mt19937 pick(5);
    // The first 100 iterations pair every edge with every edge: value is edges[k % 10] and delta
    // edges[k / 10], so k = 37 adds -1 to kMax - 10.
    const std::int32_t edges[] = {kMin, kMin + 1, -10, -1, 0, 1, 10, kMax - 10, kMax - 1, kMax};
    for (int k = 0; k < 100000; ++k) {
        const auto value = k < 100 ? edges[k % 10] : static_cast<std::int32_t>(pick());
        // Shifting by a random 0 to 31 bits spreads deltas over all sizes rather than mostly huge
        // ones, so sums both near the ends and well inside them occur.
        const auto delta = k < 100 ? edges[k / 10] : static_cast<std::int32_t>(pick() >> (pick() % 32));
        const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
        const std::int64_t expected = std::clamp<std::int64_t>(sum, kMin, kMax);
        ASSERT_EQ(AddSaturating(value, delta), expected) << value << " + " << delta;
    }
}

// One packet through an empty queue of 3 places and 1 server, with a
// one-second service.
class PacketRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.random.useSeed(9);
        t.sim.display.SourceCombo.text = "Regular";
        t.sim.display.ArrivalCombo.text = "0.1";  // one packet in the first ten seconds
        t.sim.display.ServiceCombo.text = "Regular";
        t.go();
    }
    TestSimulation t;
    const Packet& packet = t.sim.packets[0];
};

TEST_F(PacketRoadTest, EntersInTickNineteenAndIsServedAtOnce)
{
    // Eighteen ticks leave the packet still falling; the next one puts it from 340 straight into
    // place 0 at Top 436, serving at once since the queue was empty.
    Ticks(t.sim, 18);
    EXPECT_EQ(packet.PacketState, Pkt::Dropping);
    EXPECT_EQ(packet.Top, 340.0F);  // level with the entry place
    Ticks(t.sim, 1);
    EXPECT_EQ(packet.PacketState, Pkt::Serving);
    EXPECT_EQ(packet.Top, 436.0F);
    EXPECT_EQ(packet.ServiceLeft, 1000);
    EXPECT_EQ(packet.PacketAge, 0);
    EXPECT_EQ(t.sim.QueueDepth, 1);
    EXPECT_EQ(t.sim.slots[0].SlotPacket, 0);
    EXPECT_EQ(t.sim.slots[3].SlotState, Slot::Empty);
}

TEST_F(PacketRoadTest, LeavesAtLeft816InItsThirtySecondRightTick)
{
    // ServiceLeft falls by 10 each tick of 10 ms, so 1000 reaches 0 after 100 ticks in service;
    // the packet leaves only on the tick after, which is why it is still Serving here.
    Ticks(t.sim, 19 + 100);
    EXPECT_EQ(packet.PacketState, Pkt::Serving);
    EXPECT_EQ(packet.ServiceLeft, 0);
    Ticks(t.sim, 1);
    EXPECT_EQ(packet.PacketState, Pkt::Right);
    EXPECT_EQ(packet.Left, 304.0F);
    EXPECT_EQ(t.sim.PacketsServiced, 1);
    // One second in service with no wait before it gives a mean of 1.0 over the one serviced
    // packet.
    EXPECT_EQ(t.sim.MeanWaitingTime, 1.0);
    EXPECT_EQ(t.sim.display.lblPacketsServiced.caption, "1");
    // Moving right the packet gains 16 per tick: 304 + 31 × 16 = 800, still visible; one more step
    // to 816 hides it and sets Pkt::Off without counting it again.
    Ticks(t.sim, 31);
    EXPECT_EQ(packet.Left, 800.0F);
    EXPECT_TRUE(packet.Visible);
    Ticks(t.sim, 1);
    EXPECT_EQ(packet.Left, 816.0F);
    EXPECT_FALSE(packet.Visible);
    EXPECT_EQ(packet.PacketState, Pkt::Off);
    EXPECT_EQ(t.sim.PacketsServiced, 1);
}

TEST_F(PacketRoadTest, ClockAndSecondsLabelAdvanceEveryTick)
{
    Ticks(t.sim, 1);
    EXPECT_EQ(t.sim.TickCount, 1);
    EXPECT_EQ(t.sim.SimTime, 0.01);
    EXPECT_EQ(t.sim.MeanPktsInQueue, 0.0);
    EXPECT_EQ(t.sim.display.lblSeconds.caption, "0.01");
    // The caption is kept current even though the label is not shown.
    EXPECT_FALSE(t.sim.display.lblSeconds.visible);
    Ticks(t.sim, 99);
    EXPECT_EQ(t.sim.display.lblSeconds.caption, "1");
}

TEST(TurnedAwayTest, MovesLeftThenFallsAndIsLostOnlyAtTheBottom)
{
    TestSimulation t;
    t.random.useSeed(3);
    t.sim.display.SourceCombo.text = "Regular";
    t.sim.display.ArrivalCombo.text = "50";  // a packet every third tick
    t.sim.display.ServiceCombo.text = "Regular";
    t.sim.display.ServeRateCombo.text = "0.1";  // ten-second services
    t.go();
    // Packets 0..2 fill the three places; packet 3 finds them full.
    Ticks(t.sim, 9 + 18);
    const Packet& p = t.sim.packets[3];
    ASSERT_EQ(p.Top, 340.0F);
    Ticks(t.sim, 1);
    EXPECT_EQ(p.PacketState, Pkt::LeftFast);
    EXPECT_EQ(p.Top, 340.0F);
    EXPECT_EQ(p.Left, 176.0F);
    std::vector<float> lefts;
    for (int k = 0; k < 5; ++k) {
        TimerMoveTimer(t.sim);
        lefts.push_back(p.Left);
    }
    // LeftFast moves 32 per tick from 176; the last step is only 16, stopping at Left 32, where
    // the state turns to DropFast.
    EXPECT_EQ(lefts, (std::vector<float>{144, 112, 80, 48, 32}));
    EXPECT_EQ(p.PacketState, Pkt::DropFast);
    std::vector<float> tops;
    for (int k = 0; k < 4; ++k) {
        // A turned-away packet is not counted lost while it falls; only the step that brings it to
        // Top 468 counts it, hides it and updates the label.
        EXPECT_EQ(t.sim.PacketsLost, 0);
        TimerMoveTimer(t.sim);
        tops.push_back(p.Top);
    }
    EXPECT_EQ(tops, (std::vector<float>{372, 404, 436, 468}));
    EXPECT_EQ(t.sim.PacketsLost, 1);
    EXPECT_FALSE(p.Visible);
    EXPECT_EQ(t.sim.display.lblPacketsLost.caption, "1");
}

TEST(ServiceTest, AFreedServerTakesTheNextWaitingPacketInTheSameTick)
{
    TestSimulation t;
    t.random.useSeed(4);
    t.sim.NumServers = 2;
    t.sim.QueueLength = 4;
    t.sim.display.ServiceCombo.text = "Regular";
    t.go();
    // Place 0 serves for long, place 1 finishes now, place 2 waits.
    auto place = [&](int i, int j, Pkt state, std::int32_t serviceLeft) {
        Packet& p = t.sim.packets[i];
        p = Packet{state, 176.0F, 436.0F - 32.0F * static_cast<float>(j), true, {}, serviceLeft, 0};
        t.sim.slots[j] = QueueSlot{Slot::Full, static_cast<std::int16_t>(i)};
        ++t.sim.QueueDepth;
        ++t.sim.PacketsSourced;
    };
    place(0, 0, Pkt::Serving, 5000);
    place(1, 1, Pkt::Serving, 0);
    place(2, 2, Pkt::Queueing, 0);
    // The packets placed by hand bypass the step's own bookkeeping, so the counts derived from
    // them are rebuilt before the first CheckInvariants.
    RecountPacketsAndPlaces(t.sim);
    t.sim.Running = false;
    ASSERT_EQ(CheckInvariants(t.sim), "");
    TimerMoveTimer(t.sim);
    EXPECT_EQ(t.sim.packets[1].PacketState, Pkt::Right);
    // In the one tick packet 1 leaves, packet 2 moves down one place from 372 to 404 and starts a
    // 1000 ms service, and packet 0 only loses its 10 ms.
    EXPECT_EQ(t.sim.packets[2].PacketState, Pkt::Serving);
    EXPECT_EQ(t.sim.packets[2].Top, 404.0F);
    EXPECT_EQ(t.sim.packets[2].ServiceLeft, 1000);
    EXPECT_EQ(t.sim.packets[0].Top, 436.0F);
    EXPECT_EQ(t.sim.packets[0].ServiceLeft, 4990);
    EXPECT_EQ(CheckInvariants(t.sim), "");
}

TEST(ServiceTest, AServiceTimeOfZeroEndsInTheNextTick)
{
    TestSimulation t;
    t.random.useSeed(4);
    t.sim.display.SourceCombo.text = "Regular";
    t.sim.display.ArrivalCombo.text = "0.1";
    // An unknown distribution name gives a service time of 0, so the service ends on the tick
    // after it starts and the mean wait recorded is 0.0.
    t.sim.display.ServiceCombo.text = "none of the six";
    t.go();
    Ticks(t.sim, 19);
    EXPECT_EQ(t.sim.packets[0].PacketState, Pkt::Serving);
    Ticks(t.sim, 1);
    EXPECT_EQ(t.sim.packets[0].PacketState, Pkt::Right);
    EXPECT_EQ(t.sim.MeanWaitingTime, 0.0);
}

// Records, tick by tick, the order in which packets enter the queue and the
// order in which their services start.
struct OrderLog {
    std::vector<int> entered;
    std::vector<int> started;
    // Each packet's state before the tick, one entry for every index 0 to MaxPacket, which after()
    // compares against.
    std::array<Pkt, MaxPacket + 1> statesBefore{};

    void before(const Simulation& sim)
    {
        for (int i = 0; i <= MaxPacket; ++i) {
            statesBefore[i] = sim.packets[i].PacketState;
        }
    }
    void after(const Simulation& sim)
    {
        for (int i = 0; i <= MaxPacket; ++i) {
            const Pkt now = sim.packets[i].PacketState;
            // Entering means leaving Dropping for a place in the queue, whether waiting there or
            // served at once.
            if (statesBefore[i] == Pkt::Dropping && (now == Pkt::Queueing || now == Pkt::Serving)) {
                entered.push_back(i);
            }
            if (statesBefore[i] != Pkt::Serving && now == Pkt::Serving) {
                started.push_back(i);
            }
        }
    }
};

TEST(ShortenedQueueTest, WaitingPacketsAboveTheNewLengthAreStillServedInOrder)
{
    TestSimulation t;
    t.random.useSeed(11);
    t.sim.QueueLength = 10;
    t.sim.display.SourceCombo.text = "Regular";
    t.sim.display.ArrivalCombo.text = "50";
    t.sim.display.ServiceCombo.text = "Regular";
    t.sim.display.ServeRateCombo.text = "2";
    t.go();
    OrderLog log;
    bool shortened = false;
    for (int tick = 0; tick < 6000; ++tick) {
        // Shrinking the length once the ten places are full leaves seven packets standing above
        // the new length of 3, which must still be served.
        if (!shortened && t.sim.QueueDepth == 10) {
            t.sim.QueueLength = 3;  // seven packets now stand above the length
            shortened = true;
        }
        // Stopping the run at tick 1000 lets the queue drain by tick 6000; Regular services at
        // rate 2 take 50 ticks each, so ten packets need about 500.
        if (tick == 1000) {
            t.sim.Running = false;
        }
        log.before(t.sim);
        TimerMoveTimer(t.sim);
        log.after(t.sim);
        ASSERT_EQ(CheckInvariants(t.sim), "") << "tick " << tick;
    }
    ASSERT_TRUE(shortened);
    EXPECT_EQ(t.sim.QueueDepth, 0);
    // started equal to entered means services began in the order packets entered; its length
    // against PacketsServiced shows every packet that entered was served.
    EXPECT_EQ(log.started, log.entered);
    EXPECT_EQ(static_cast<std::int32_t>(log.entered.size()), t.sim.PacketsServiced);
}

TEST(LengthenedQueueTest, APacketBelowTheNewEntryPlaceStillEnters)
{
    TestSimulation t;
    t.random.useSeed(12);
    t.sim.display.SourceCombo.text = "Regular";
    t.sim.display.ArrivalCombo.text = "0.1";
    t.go();
    // Falling 16 per tick, the packet is at 324 after 17 ticks, half a 32-pixel place above the
    // entry place at 340.
    Ticks(t.sim, 17);  // Top 324: half a place above the entry place of 3
    ASSERT_EQ(t.sim.packets[0].Top, 324.0F);
    // The packet now lies below the entry place of a longer queue, yet within two ticks it must
    // still enter and be served from place 0.
    t.sim.QueueLength = 7;
    Ticks(t.sim, 2);
    EXPECT_EQ(t.sim.packets[0].PacketState, Pkt::Serving);
    EXPECT_EQ(t.sim.packets[0].Top, 436.0F);
    EXPECT_EQ(CheckInvariants(t.sim), "");
}

TEST(LengthenedQueueTest, SeveralPacketsBelowTheNewEntryPlaceAllEnterInTurn)
{
    TestSimulation t;
    t.random.useSeed(13);
    t.sim.display.SourceCombo.text = "Regular";
    t.sim.display.ArrivalCombo.text = "100";  // a packet every second tick
    t.sim.display.ServiceCombo.text = "Regular";
    t.sim.display.ServeRateCombo.text = "0.5";
    t.go();
    Ticks(t.sim, 12);
    t.sim.Running = false;
    // A Regular service at rate 0.5 lasts 2000 ms, 200 ticks, so in the 40 checked ticks none of
    // the six finishes and QueueDepth stays 6.
    t.sim.QueueLength = 10;  // packets 0..5 have all passed the new entry place
    OrderLog log;
    for (int tick = 0; tick < 40; ++tick) {
        log.before(t.sim);
        TimerMoveTimer(t.sim);
        log.after(t.sim);
        ASSERT_EQ(CheckInvariants(t.sim), "") << "tick " << tick;
    }
    EXPECT_EQ(log.entered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(t.sim.QueueDepth, 6);
    // No packet was turned away: none moved left or fell to be lost.
    for (const Packet& p : t.sim.packets) {
        EXPECT_NE(p.PacketState, Pkt::LeftFast);
        EXPECT_NE(p.PacketState, Pkt::DropFast);
    }
}

// Thousands of ticks with parameters, texts and run control changed at random
// between ticks: the model must agree with itself after every one of them.
TEST(RandomRunTest, InvariantsHoldAfterEveryTick)
{
    const std::vector<std::string> distributions{"Exponential", "Regular",    "Uniform", "Pareto 0.1",
                                                 "Pareto 0.2",  "Pareto 0.5", "bogus"};
    const std::vector<std::string> rates{"0.1", "0.5", "1", "2", "5", "10", "20", "50", "0", "-1", "", "abc", "1e9"};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 pick(seed);
        auto any = [&](const std::vector<std::string>& from) { return from[pick() % from.size()]; };
        TestSimulation t;
        t.random.useSeed(seed);
        t.go();
        std::int64_t sourced = 0;
        for (int tick = 0; tick < 20000; ++tick) {
            // Each of the eight cases fires with a chance of 1 in 400 per tick, about 50 times
            // each over 20000 ticks; any other value leaves the tick unchanged.
            switch (pick() % 400) {
            case 0: t.sim.display.SourceCombo.text = any(distributions); break;
            case 1: t.sim.display.ServiceCombo.text = any(distributions); break;
            case 2: t.sim.display.ArrivalCombo.text = any(rates); break;
            case 3: t.sim.display.ServeRateCombo.text = any(rates); break;
            case 4:
                // QueueLength is drawn from NumServers to 10 and NumServers from 1 to min(5,
                // QueueLength), so each change keeps servers no more than places.
                t.sim.QueueLength = static_cast<std::int16_t>(t.sim.NumServers + pick() % (11 - t.sim.NumServers));
                break;
            case 5:
                t.sim.NumServers = static_cast<std::int16_t>(1 + pick() % std::min<int>(5, t.sim.QueueLength));
                break;
            case 6: t.sim.Running = !t.sim.Running; break;
            case 7:
                // Packets sourced before a restart are added here so that they still count toward
                // the final check.
                sourced += t.sim.PacketsSourced;
                t.go();
                break;
            default: break;
            }
            TimerMoveTimer(t.sim);
            ASSERT_EQ(CheckInvariants(t.sim), "") << "seed " << seed << " tick " << tick;
        }
        EXPECT_GT(sourced + t.sim.PacketsSourced, 200) << "the run hardly ran";
    }
}

// Two queues fed the same packets from one stream, B changed from A as each
// case says, ticked side by side, invariants checked on both after every
// tick. Neither may draw from its own random sequence: the scripted one here
// has no values and would throw. With the same arrival settings the same
// packets (serial numbers and colours) arrive in the same ticks; each packet
// is given the same demand, so its service time at rate 1 is twice that at
// rate 2, to the rounding; identical queues run identically.
struct TwinCase {
    const char* name;
    void (*changeB)(Simulation& b);
    bool identical;
};

// Compares every packet's state, position, visibility, colour, service left and age, then
// placesTaken, the mean wait and the time to the next arrival; used only for the identical case.
void ExpectSameState(const Simulation& a, const Simulation& b, int tick)
{
    for (int i = 0; i <= MaxPacket; ++i) {
        const Packet& p = a.packets[i];
        const Packet& q = b.packets[i];
        ASSERT_TRUE(p.PacketState == q.PacketState && p.Left == q.Left && p.Top == q.Top && p.Visible == q.Visible &&
                    p.FillColor == q.FillColor && p.ServiceLeft == q.ServiceLeft && p.PacketAge == q.PacketAge)
            << "packet " << i << " tick " << tick;
    }
    ASSERT_EQ(a.placesTaken, b.placesTaken) << "tick " << tick;
    ASSERT_EQ(a.MeanWaitingTime, b.MeanWaitingTime) << "tick " << tick;
    ASSERT_EQ(a.source.TimeToNextArrival, b.source.TimeToNextArrival) << "tick " << tick;
}

TEST(TwinRunTest, QueuesFedTheSamePacketsSeeTheSameArrivalsAndDemands)
{
    const TwinCase cases[] = {
        {"identical", [](Simulation&) {}, true},
        {"pooling", [](Simulation& b) { b.NumServers = 2; }, false},
        {"variability", [](Simulation& b) { b.display.ServiceCombo.text = "Regular"; }, false},
        {"heavy tail", [](Simulation& b) { b.display.ServiceCombo.text = "Pareto 0.5"; }, false},
        {"one more place", [](Simulation& b) { b.QueueLength = 4; }, false},
    };
    for (const TwinCase& c : cases) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const PacketStream stream(seed);
            TestSimulation a;
            TestSimulation b;
            for (TestSimulation* t : {&a, &b}) {
                // Both queues take their packets from the same stream, so their arrivals match
                // packet for packet.
                t->sim.shared.stream = &stream;
                t->sim.display.ArrivalCombo.text = "1.5";
                t->sim.display.ServeRateCombo.text = "2";
                t->sim.QueueLength = 3;
            }
            c.changeB(b.sim);
            // B with two servers at rate 1 has the same capacity as A's one at rate 2, split in
            // two, so each packet's service in B should take twice as long.
            const bool pooling = b.sim.NumServers == 2;
            if (pooling) {
                b.sim.display.ServeRateCombo.text = "1";
            }
            a.go();
            b.go();
            std::vector<std::int32_t> serviceA(20000);
            std::vector<std::int32_t> serviceB(20000);
            int compared = 0;
            for (int tick = 0; tick < 30000; ++tick) {
                TimerMoveTimer(a.sim);
                TimerMoveTimer(b.sim);
                ASSERT_EQ(CheckInvariants(a.sim), "") << c.name << " tick " << tick;
                ASSERT_EQ(CheckInvariants(b.sim), "") << c.name << " tick " << tick;
                ASSERT_EQ(a.sim.PacketsSourced, b.sim.PacketsSourced) << c.name << " tick " << tick;
                // Serial numbers run in step with packets sourced: after n packets the last serial
                // is n.
                ASSERT_EQ(a.sim.shared.lastSerial, b.sim.PacketsSourced);
                for (TestSimulation* t : {&a, &b}) {
                    std::vector<std::int32_t>& started = t == &a ? serviceA : serviceB;
                    for (int i = 0; i <= MaxPacket; ++i) {
                        const Packet& p = t->sim.packets[i];
                        const auto serial = static_cast<std::size_t>(t->sim.shared.serialOf[i]);
                        // A packet is at its first serving tick when its age equals its wait
                        // before service; its ServiceLeft then is its full service time, stored
                        // plus 1 so that 0 can mark not started.
                        if (p.PacketState == Pkt::Serving && p.PacketAge == p.WaitBeforeService &&
                            serial < started.size() && started[serial] == 0) {
                            started[serial] = p.ServiceLeft + 1;  // 0: not started yet
                        }
                    }
                }
                if (c.identical) {
                    ExpectSameState(a.sim, b.sim, tick);
                }
            }
            for (std::size_t serial = 1; serial < serviceA.size(); ++serial) {
                if (pooling && serviceA[serial] > 0 && serviceB[serial] > 0) {
                    // A 500 ms service in A should be 1000 ms in B, allowing 1 ms of rounding
                    // either way.
                    EXPECT_NEAR(serviceB[serial] - 1, 2 * (serviceA[serial] - 1), 1) << "packet " << serial;
                    ++compared;
                }
            }
            // Only the pooling case compares any packets, and it must compare more than 100.
            EXPECT_EQ(pooling, compared > 100) << c.name;
            EXPECT_GT(a.sim.PacketsSourced, 300) << c.name;
        }
    }
}

}  // namespace
}  // namespace waitline
