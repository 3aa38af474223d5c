#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "control/form.h"
#include "control/lecture_speed.h"
#include "engine/packet_stream.h"
#include "engine/setting_table.h"
#include "engine/settings.h"
#include "engine/translatable.h"
#include "statistics/measures.h"
#include "statistics/queue_theory.h"
#include "statistics/run_record.h"

// Two queues side by side, fed the same packets, without a window: A at the
// main window's settings, B at settings of its own. One Go/Stop, one Pause
// and one lecture speed drive both, tick for tick, and the two records are
// read as pairs, batch k of A beside batch k of B, for the interval of B − A.
// The desktop's Compare window shows it; the web page may too.
namespace waitline {

enum class QueueSide : std::uint8_t { A, B };

// --- Presets -----------------------------------------------------------------

enum class PresetId : std::uint8_t { Pooling, Variability, OneMorePlace, OneMoreServer, FasterService };

struct ComparisonPreset {
    PresetId id;
    std::string_view name;  // its button's objectName
    std::string_view caption;
    std::string_view meaning;  // one sentence, for its tooltip
    // A's settings, or none where B is a change of whatever A is.
    std::optional<Settings> a;
    Settings (*b)(const Settings& a);
};

namespace preset {

constexpr Settings Pooled()
{
    Settings s;
    s.arrivalRate = 1.5;
    s.serviceRate = 2.0;
    s.servers = 1;
    s.queueLength = 6;
    return s;
}

constexpr Settings Variable()
{
    Settings s;
    s.arrivalRate = 0.8;
    s.queueLength = 10;
    return s;
}

}  // namespace preset

// In the order of PresetId, which is the order of the buttons.
inline constexpr auto kComparisonPresets = std::to_array<ComparisonPreset>({
    {PresetId::Pooling, "PoolingPreset", WAITLINE_TR("Compare", "Pooling"),
     WAITLINE_TR("Compare", "One server at 2 per second against two at 1 per second: the same capacity."),
     preset::Pooled(),
     [](const Settings& a) {
         Settings b = a;
         b.servers = 2;
         b.serviceRate = 1.0;
         return b;
     }},
    {PresetId::Variability, "VariabilityPreset", WAITLINE_TR("Compare", "Variability"),
     WAITLINE_TR("Compare", "Exponential service against Regular service at the same rate."), preset::Variable(),
     [](const Settings& a) {
         Settings b = a;
         b.service = Distribution::Regular;
         return b;
     }},
    {PresetId::OneMorePlace, "OneMorePlacePreset", WAITLINE_TR("Compare", "One more place"),
     WAITLINE_TR("Compare", "A's queue against the same queue with one place more."), std::nullopt,
     [](const Settings& a) {
         Settings b = a;
         b.queueLength = std::min<int>(a.queueLength + 1, MaxQueueLength);
         return b;
     }},
    {PresetId::OneMoreServer, "OneMoreServerPreset", WAITLINE_TR("Compare", "One more server"),
     WAITLINE_TR("Compare", "A's queue against the same queue with one server more."), std::nullopt,
     [](const Settings& a) {
         Settings b = a;
         b.servers = std::min<int>(a.servers + 1, MaxServers);
         b.queueLength = std::max(a.queueLength, b.servers);
         return b;
     }},
    {PresetId::FasterService, "FasterServicePreset", WAITLINE_TR("Compare", "Faster service"),
     WAITLINE_TR("Compare", "A's queue against the same queue with servers twice as fast."), std::nullopt,
     [](const Settings& a) {
         Settings b = a;
         b.serviceRate = std::min(2.0 * a.serviceRate, static_cast<double>(kRateCeiling));
         return b;
     }},
});

constexpr const ComparisonPreset& Preset(PresetId id) { return kComparisonPresets[static_cast<std::size_t>(id)]; }

// --- B's boxes ---------------------------------------------------------------

// B's boxes, each under the caption of the setting it sets, in the order
// they are laid out and visited by Tab, on the desktop and on the page.
struct BoxOfB {
    ComboId box;
    SettingId setting;
};
inline constexpr std::array<BoxOfB, kComboControls.size()> kBoxesOfB{{
    {ComboId::SourceCombo, SettingId::Arrival},
    {ComboId::ArrivalCombo, SettingId::ArrivalRate},
    {ComboId::ServiceCombo, SettingId::Service},
    {ComboId::ServeRateCombo, SettingId::ServiceRate},
    {ComboId::ServerCombo, SettingId::Servers},
    {ComboId::QueueCombo, SettingId::QueueLength},
}};

// --- The table ---------------------------------------------------------------

// One row of the table under the pictures: a measure of A and of B, B − A
// with its 95 % paired interval, and the textbook's values of both.
struct ComparedRow {
    double a = 0.0;
    double b = 0.0;
    double difference = 0.0;
    std::optional<ConfidenceInterval> interval;  // of B − A; none while the data cannot carry one
    std::optional<double> theoryA;
    std::optional<double> theoryB;
};

// --- The controller ----------------------------------------------------------

class ComparisonController {
public:
    // The stream of packets both queues share comes from this seed.
    explicit ComparisonController(std::uint64_t seed);
    ComparisonController(const ComparisonController&) = delete;
    ComparisonController& operator=(const ComparisonController&) = delete;

    // Start-up of both queues, A at `a` and B at the same settings.
    void load(const Settings& a);

    const Form& queue(QueueSide side) const { return side == QueueSide::A ? a_ : b_; }

    // A follows the main window: takes `a` when it differs from A's
    // settings in use. B's boxes work as the main window's do on B.
    bool followA(const Settings& a);
    bool chooseB(ComboId id, std::string_view entry);
    bool typeB(ComboId id, std::string_view text);
    // Sets B to `b` as a user would; false when a box refused it.
    bool setB(const Settings& b);
    // B's settings for the preset, A's being `a`, and sets both: stops a run
    // first, so that the new pair waits for Go. Returns A's settings, for
    // the main window to take too.
    Settings applyPreset(PresetId id, const Settings& a);

    // Go/Stop and Pause/Continue of both queues at once.
    void goOrStop();
    void pauseOrContinue();
    bool running() const { return a_.sim.Running; }
    bool paused() const { return IsPaused(a_); }
    // The caption of each button, as the queues' display models spell it.
    const std::string& goCaption() const { return a_.sim.display.StartButton; }
    const std::string& pauseCaption() const { return a_.sim.display.PauseButton; }

    LectureSpeed speed() const { return speed_; }
    void setSpeed(LectureSpeed speed) { speed_ = speed; }
    // The move timer's pacing at the lecture speed.
    TickPacing pacing() const { return Pacing(speed_, a_.sim.display.TimerMove.Interval); }

    // One move timer event: as many ticks of both queues as the speed runs
    // in one. Returns whether any ran.
    bool moveEvent();
    // The once-a-second check of both queues.
    void checkEvent();
    // While paused, one tick of both; false, doing nothing, otherwise.
    bool step();

    // The table's rows, one for each measure of kMeasures, in its order.
    std::array<ComparedRow, kMeasures.size()> rows() const;
    // The measures of each queue's series.
    SeriesMeasures measures(QueueSide side) const
    {
        return side == QueueSide::A ? recordA_.measures() : recordB_.measures();
    }
    const TheoryAnswer& theory(QueueSide side) const { return side == QueueSide::A ? theoryA_ : theoryB_; }

private:
    // Both records begin a series together whenever either would: their
    // batches must cover the same ticks to be read as pairs.
    void pairSeries();
    // Stops a running pair, so that settings given to both wait for Go.
    void stop();

    PacketStream stream_;
    Form a_;
    Form b_;
    RunRecord recordA_;
    RunRecord recordB_;
    std::uint64_t seriesA_ = 0;
    std::uint64_t seriesB_ = 0;
    TheoryAnswer theoryA_;
    TheoryAnswer theoryB_;
    LectureSpeed speed_ = LectureSpeed::RealTime;
};

}  // namespace waitline
