// The web page's side of the demo, natively: what it reads from an address,
// what it hands the page, and its timer events at each lecture speed.
#include "web/page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/form.h"

namespace waitline::web {
namespace {

// The text of a string member of the state or notices, unescaped enough for
// the plain texts these tests look at.
std::string Member(const std::string& json, std::string_view key)
{
    const std::string marker = "\"" + std::string(key) + "\":\"";
    const std::size_t start = json.find(marker);
    if (start == std::string::npos) {
        return "<none>";
    }
    const std::size_t from = start + marker.size();
    return json.substr(from, json.find('"', from) - from);
}

std::size_t Count(const std::string& text, std::string_view part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

struct AddressCase {
    std::string query;
    const char* address;  // the settings in effect afterwards, as the page writes them back
    std::size_t notices;  // how many name bad values or unknown names
};

// Hostile addresses: many unknown names, and a value longer than any line.
std::string ManyUnknownNames()
{
    std::string query;
    for (int k = 0; k < 2000; ++k) {
        query += "k" + std::to_string(k) + "=1&";
    }
    return query;
}

class AddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, ReadsGoodSettingsAndNamesBadOnes)
{
    Page page(42);
    const std::string notices = page.readAddress(GetParam().query);
    EXPECT_EQ(Count(notices, "\"The address"), GetParam().notices) << notices;
    // However long the address, each notice fits a few lines.
    EXPECT_LE(notices.size(), 300 * GetParam().notices + 2) << notices.substr(0, 600);
    EXPECT_EQ(Member(page.stateJson(), "address"), GetParam().address);
}

constexpr const char* kDefaults =
    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=1&queue-length=3&seed=42";

INSTANTIATE_TEST_SUITE_P(
    Queries, AddressTest,
    testing::Values(
        AddressCase{"", kDefaults, 0},
        AddressCase{"arrival=Regular&arrival-rate=3&servers=2&queue-length=5&seed=7",
                    "arrival=Regular&service=Exponential&arrival-rate=3&service-rate=1&servers=2&queue-length=5&seed=7",
                    0},
        // Percent-encoded blanks and plus signs, as browsers write them; the
        // page writes blanks as browsers report them.
        AddressCase{"service=Pareto%200.5&arrival=Pareto+0.1&service-rate=0.000001",
                    "arrival=Pareto%200.1&service=Pareto%200.5&arrival-rate=1&service-rate=0.000001&servers=1&"
                    "queue-length=3&seed=42",
                    0},
        AddressCase{"arrival-rate=50&service-rate=2.5",
                    "arrival=Exponential&service=Exponential&arrival-rate=50&service-rate=2.5&servers=1&queue-length=3&"
                    "seed=42",
                    0},
        // Out of range, not numbers, unknown names, markup: each named once,
        // and the rest still read.
        AddressCase{"arrival-rate=51&service-rate=0&servers=6&queue-length=0&seed=-1", kDefaults, 5},
        AddressCase{"arrival=exponential&servers=two&colour=red&&=&x", kDefaults, 3},
        AddressCase{"servers=%3Cscript%3Ealert(1)%3C/script%3E&queue-length=4",
                    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=1&queue-length=4&"
                    "seed=42",
                    1},
        // More servers than places: one server.
        AddressCase{"servers=4&queue-length=2",
                    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=1&queue-length=2&"
                    "seed=42",
                    1},
        AddressCase{"seed=18446744073709551615",
                    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=1&queue-length=3&"
                    "seed=18446744073709551615",
                    0},
        AddressCase{"seed=18446744073709551616%", kDefaults, 1},
        // A bad value leaves its setting as it was, the seed's too.
        AddressCase{"seed=7&seed=x&servers=2&servers=9",
                    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=2&queue-length=3&"
                    "seed=7",
                    2},
        // The batch mode's run options are no settings of the page.
        AddressCase{"seconds=10&warmup=1&replications=3", kDefaults, 1},
        // Unknown names share one notice; a long value is cut in its notice.
        AddressCase{ManyUnknownNames(), kDefaults, 1},
        AddressCase{"arrival=" + std::string(100'000, 'x') + "&queue-length=2",
                    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=1&queue-length=2&"
                    "seed=42",
                    1},
        AddressCase{"queue-length=" + std::string(50'000, '\xc3') + "&" + std::string(50'000, 'y') + "=2", kDefaults,
                    2},
        // Queue B's settings are B's alone: they change nothing of the demo's
        // and are written only while the comparison is open; a bad one, an
        // unknown one and B's seed are named like any other.
        AddressCase{"servers=2&queue-length=4&b.servers=1&b.service-rate=2",
                    "arrival=Exponential&service=Exponential&arrival-rate=1&service-rate=1&servers=2&queue-length=4&"
                    "seed=42",
                    0},
        AddressCase{"b.colour=red&b.seed=3&b.servers=9&b.arrival-rate=x&b.=1", kDefaults, 3}));

// What the page writes back reads back to itself.
TEST(Page, AddressItWritesReadsBackTheSame)
{
    Page first(5);
    first.readAddress("arrival=Uniform&service=Regular&arrival-rate=0.125&service-rate=7&servers=3&queue-length=9");
    const std::string address = Member(first.stateJson(), "address");
    Page second(99);
    EXPECT_EQ(second.readAddress(address), "[]");
    EXPECT_EQ(Member(second.stateJson(), "address"), address);
}

// The parts of the comparison's table: each row's cells, A, B, B − A, its
// interval and the textbooks', as the page shows them.
std::vector<std::vector<std::string>> TableRows(const std::string& json)
{
    std::vector<std::vector<std::string>> rows;
    const std::size_t end = json.find("]],\"note\"");
    for (std::size_t at = json.find("\"rows\":[") + 8; at < end; ++at) {
        if (json[at] == '[') {
            rows.emplace_back();
        } else if (json[at] == '"') {
            const std::size_t close = json.find('"', at + 1);
            rows.back().push_back(json.substr(at + 1, close - at - 1));
            at = close;
        }
    }
    return rows;
}

struct ComparisonCase {
    const char* query;
    const char* queueB;  // B's part of the address the page writes
    std::size_t notices;
};

// B's settings come from the address with the "b." prefix, over A's, and go
// back into it as B's differences from A, which read back to the same pair.
TEST(Page, ComparisonKeepsQueueBInTheAddress)
{
    for (const ComparisonCase& c : {
             ComparisonCase{"servers=2&service-rate=1&b.servers=1&b.service-rate=2", "&b.service-rate=2&b.servers=1",
                            0},
             ComparisonCase{"b.arrival=Pareto%200.5&b.queue-length=9", "&b.arrival=Pareto%200.5&b.queue-length=9", 0},
             ComparisonCase{"servers=2&b.servers=2", "", 0},
             // More servers than places in B: one server, as in A.
             ComparisonCase{"b.servers=5", "", 1},
         }) {
        Page page(42);
        EXPECT_EQ(Count(page.readAddress(c.query), "\"The address"), c.notices) << c.query;
        EXPECT_TRUE(page.comparisonAsked()) << c.query;
        // The state hands over the address only when it changed.
        std::string address = "<none>";
        const auto written = [&address](Page& p) {
            const std::string now = Member(p.stateJson(), "address");
            address = now == "<none>" ? address : now;
            return address;
        };
        const std::string alone = written(page);
        page.openComparison(true);
        EXPECT_EQ(written(page), alone + c.queueB) << c.query;
        const std::string both = address;
        Page again(7);
        again.readAddress(both);
        again.openComparison(true);
        EXPECT_EQ(written(again), both) << c.query;
        page.openComparison(false);
        EXPECT_EQ(written(page), alone) << c.query;
    }
}

// Both queues run on one stream of packets, apart from the demo: the same
// settings give the same pictures and a difference of zero; a preset sets
// the demo to A's settings and B to its own, and the table tells them apart.
TEST(Page, ComparisonRunsBothQueuesOnTheSamePackets)
{
    struct Case {
        std::optional<PresetId> preset;
        const char* lineOfA;
        bool same;
    };
    for (const Case& c :
         {Case{std::nullopt, "Queue A, at the demo's settings: M/M/1/3,", true},
          Case{PresetId::Pooling, "Queue A, at the demo's settings: M/M/1/6, \u03bb 1.5, \u03bc 2,", false}}) {
        Page page(12);
        page.openComparison(true);
        if (c.preset) {
            page.comparisonPreset(*c.preset);
        }
        page.setSpeed(LectureSpeed::Quadruple);
        page.comparisonClick(ButtonId::StartButton);
        for (int event = 1; event <= 1500; ++event) {
            ASSERT_EQ(page.comparisonMoveEvent(), Pacing(LectureSpeed::Quadruple, kTickMs).ticksPerEvent);
            if (event % 25 == 0) {
                page.comparisonCheckEvent();
            }
        }
        EXPECT_EQ(page.packets()[0], 0.0F) << "the demo itself never started";
        const float* a = page.comparisonPackets(QueueSide::A);
        const std::vector<float> packetsA(a, a + 1 + static_cast<std::size_t>(a[0]) * Page::kPacketRecordSize);
        const float* b = page.comparisonPackets(QueueSide::B);
        const std::vector<float> packetsB(b, b + 1 + static_cast<std::size_t>(b[0]) * Page::kPacketRecordSize);
        EXPECT_EQ(packetsA == packetsB, c.same);
        EXPECT_EQ(page.comparisonWords(QueueSide::A) == page.comparisonWords(QueueSide::B), c.same);
        const std::string table = page.comparisonTable();
        EXPECT_NE(table.find(c.lineOfA), std::string::npos) << table.substr(0, 300);
        const auto rows = TableRows(table);
        ASSERT_EQ(rows.size(), kMeasures.size()) << table;
        std::size_t differing = 0;
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), 6U) << table;
            const bool zero = row[2].starts_with("0.000") || row[2].starts_with("0.00 %");
            EXPECT_EQ(row[0] == row[1], zero) << row[0] << " / " << row[1] << ": " << row[2];
            differing += zero ? 0 : 1;
        }
        EXPECT_EQ(differing == 0, c.same) << table;
        EXPECT_GE(differing, c.same ? 0 : kMeasures.size() / 2) << table;
        // Paused, the timer's events run nothing in either queue.
        page.comparisonClick(ButtonId::PauseButton);
        EXPECT_EQ(page.comparisonMoveEvent(), 0);
        EXPECT_NE(page.comparisonState().find("\"Continue\""), std::string::npos);
    }
}

// An event of the move timer runs as many ticks as the speed asks, the same
// ticks as the controller's own timer events.
TEST(Page, MoveEventsRunTheTicksOfTheirSpeed)
{
    for (const LectureSpeed speed : kLectureSpeeds) {
        Page page(11);
        page.setSpeed(speed);
        page.click(ButtonId::StartButton);
        Form form;
        FormLoad(form);
        SeededRandom random(11);
        form.sim.random = &random;
        Click(form, ButtonId::StartButton);
        const int ticks = Pacing(speed, kTickMs).ticksPerEvent;
        for (int event = 0; event < 300; ++event) {
            ASSERT_EQ(page.moveEvent(), ticks);
            for (int k = 0; k < ticks; ++k) {
                DeliverTimerMove(form);
            }
        }
        page.checkEvent();
        DeliverTimerCheck(form);
        const std::string state = page.stateJson();
        EXPECT_NE(state.find("\"lblPacketsSourced\":[\"" + form.sim.display.lblPacketsSourced.caption.text() + "\""),
                  std::string::npos)
            << SpeedName(speed) << ": " << state.substr(0, 400);
        EXPECT_NE(state.find("\"lblMeanWaitingTime\":[\"" + form.sim.display.lblMeanWaitingTime.caption.text() + "\""),
                  std::string::npos)
            << SpeedName(speed);
        EXPECT_GT(page.packets()[0], 0.0F) << "packets are shown";
    }
}

// The state hands over the parts that changed since the last, and only a
// change of what the page shows counts: the hidden hundredths clock, which
// changes every tick, does not.
TEST(Page, HandsOverOnlyWhatChanged)
{
    struct Load {
        const char* query;
        int mostChanges;  // of 300 events; a bound only for a load with no arrivals
    };
    for (const Load& load : {Load{"arrival-rate=0.000001", 6}, Load{"arrival-rate=20&service-rate=5&servers=5", 300}}) {
        Page page(8);
        page.readAddress(load.query);
        page.click(ButtonId::StartButton);
        EXPECT_NE(Member(page.stateJson(), "address"), "<none>");
        int changes = 0;
        for (int event = 0; event < 300; ++event) {
            page.moveEvent();
            if (event % 100 == 99) {
                page.checkEvent();
            }
            const bool changed = page.stateChanged();
            const std::string state = page.stateJson();
            changes += changed ? 1 : 0;
            EXPECT_EQ(changed, state != R"({"messages":[]})") << load.query << " event " << event << ": " << state;
            EXPECT_EQ(Member(state, "address"), "<none>") << "the address stays as written";
        }
        EXPECT_LE(changes, load.mostChanges) << load.query;
        EXPECT_GT(changes, 0) << load.query << ": the clock and the counts show";
        // An action between the question and the state is in the state.
        page.stateChanged();
        page.click(ButtonId::PauseButton);
        EXPECT_NE(page.stateJson().find("\"Continue\""), std::string::npos) << load.query;
    }
}

// Paused, the timer's event runs nothing, and Step runs one tick.
TEST(Page, PausedRunsOnlyItsSteps)
{
    Page page(3);
    page.click(ButtonId::StartButton);
    page.click(ButtonId::PauseButton);
    EXPECT_EQ(page.moveEvent(), 0);
    EXPECT_TRUE(page.step());
    page.click(ButtonId::PauseButton);
    EXPECT_FALSE(page.step());
    EXPECT_EQ(page.moveEvent(), 1);
}

}  // namespace
}  // namespace waitline::web
