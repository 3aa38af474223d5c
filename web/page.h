#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/comparison_controller.h"
#include "control/form.h"
#include "control/lecture_speed.h"
#include "statistics/run_record.h"

// The web page's side of the demo, in standard C++: the same controller the
// desktop window drives, with what the page draws and lists handed over as
// JSON. The page's script only draws, forwards what the user does, and keeps
// the wall-clock pace.
namespace waitline::web {

class Page {
public:
    // Start-up as the program's, with the random sequence seeded by the seed.
    explicit Page(std::uint64_t seed);

    // The picture description and everything else that never changes: the
    // items' places, colours, fonts and captions, the controls' places, the
    // explanations, the speeds, the measures and the page's own texts.
    static std::string LayoutJson();

    // What the page shows but the packets, in parts: the value labels, the
    // controls, the queue drawing, the timers' pace, and the settings in
    // effect as an address query. The state hands over only the parts that
    // changed since it was last handed over, and the messages not yet shown.
    enum class Part : std::uint8_t { Labels, Controls, Drawing, Pace, Address };
    static constexpr std::size_t kPartCount = 5;
    std::string stateJson();
    // Whether any part of what the page shows, the packets aside, differs
    // from the state last handed over, or a message waits: most ticks only
    // move packets.
    bool stateChanged();

    // The packets shown: their count, then a record for each, its figures at
    // these places. Left and top are whole pixels, as the window draws them.
    enum PacketField : std::uint8_t { PacketIndex, PacketLeft, PacketTop, PacketRed, PacketGreen, PacketBlue };
    static constexpr std::size_t kPacketRecordSize = 6;
    const float* packets();
    // The queue in words, for the page's description of its picture.
    std::string queueWords() const;

    // The measures with their 95 % intervals and theory, and the running mean
    // time in the system with its band, since the analysis panel opened.
    std::string analysisJson() const;

    // Reads the settings and the seed from an address query, as the batch
    // mode's options name them; a bad or unknown one is named in a notice
    // and left as it is. Returns the notices, as JSON.
    std::string readAddress(std::string_view query);

    // The user's actions, as in the desktop window.
    bool typeText(ComboId id, std::string_view text);
    bool chooseEntry(ComboId id, std::string_view entry);
    void click(ButtonId id);
    // One event of the move timer: as many ticks as the speed runs per event,
    // fewer when a tick stops the timer or shows a message.
    int moveEvent();
    bool checkEvent();
    bool step();
    void setSpeed(LectureSpeed speed);
    // Messages the page has not yet been given with the state: until they
    // are read, no timer event runs.
    bool messagesWaiting() const { return !messages_.empty(); }
    // The six settings in effect, What if's starting point.
    Settings settings() const { return SettingsInUse(form_.sim); }
    // While the analysis panel is open, the run record follows the run.
    void followRun(bool open);

    // The comparison: queue A at the demo's settings, queue B at its own, fed
    // the same packets by the desktop's ComparisonController. While it is
    // open, the address carries B's settings where they differ from A's.
    // Whether the address asked for it, giving B's settings.
    bool comparisonAsked() const { return askedB_.has_value(); }
    void openComparison(bool open);
    // Both queues as the page draws them, and B's boxes and the buttons:
    // {"pace", "controls", "sides": [{"labels", "drawing"}, A then B]}.
    std::string comparisonState() const;
    // Each queue's settings line, the table's rows as shown, and the note.
    std::string comparisonTable() const;
    const float* comparisonPackets(QueueSide side);
    std::string comparisonWords(QueueSide side) const;
    int comparisonMoveEvent();
    bool comparisonCheckEvent();
    void comparisonClick(ButtonId id);
    bool comparisonChoose(ComboId id, std::string_view entry);
    bool comparisonType(ComboId id, std::string_view text);
    // Sets both queues to the preset, the demo taking A's settings.
    void comparisonPreset(PresetId id);

private:
    using Parts = std::array<std::string, kPartCount>;
    // Each part as JSON, as it is now.
    Parts parts() const;
    // The timers' pace of a queue at a lecture speed, as JSON.
    static std::string PacePart(const Form& form, LectureSpeed speed);
    // The records of the packets a queue shows, at the front their count.
    static const float* PacketRecords(const Simulation& sim, std::vector<float>& records);

    Form form_;
    SeededRandom random_;
    std::uint64_t seed_;
    LectureSpeed speed_ = LectureSpeed::RealTime;
    RunRecord record_;
    std::vector<std::string> messages_;
    Parts shown_;  // as last handed over; empty before the first state
    // The parts as stateChanged() made them, until anything changes: a frame
    // that asks whether the state changed, then for it, builds it once.
    std::optional<Parts> asked_;
    std::vector<float> packets_;
    std::unique_ptr<ComparisonController> comparison_;
    std::optional<Settings> askedB_;
    std::vector<float> packetsA_;
    std::vector<float> packetsB_;
};

}  // namespace waitline::web
