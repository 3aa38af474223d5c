// What the page shows now, in parts, and the packets for every frame.
#include "engine/number_text.h"
#include "picture/layout.h"
#include "picture/queue_words.h"
#include "web/page.h"
#include "web/page_address.h"
#include "web/page_json.h"

namespace waitline::web {

// Each value label's caption and whether it shows. A hidden label's caption
// shows nothing: the hidden hundredths clock changes every tick, the picture
// does not.
std::string LabelsPart(const DisplayModel& d)
{
    // Gives an object keyed by each value label's name. The row's pointer-to-member picks the
    // Label out of the DisplayModel, and each value is [caption, visible], for example ["3", true]
    // or ["", false].
    JsonWriter json;
    json.beginObject();
    for (const layout::LabelRow& row : layout::kValueLabels) {
        const Label& label = d.*row.shows;
        json.key(row.name);
        json.beginArray();
        json.value(label.visible ? std::string_view(label.caption) : std::string_view()), json.value(label.visible);
        json.endArray();
    }
    json.endObject();
    return json.text();
}

// Buttons map their name to the caption their pointer-to-member selects. Combos map their name to
// their current text and their whole list of entries.
std::string ControlsPart(const DisplayModel& d)
{
    JsonWriter json;
    json.beginObject();
    json.key("buttons");
    json.beginObject();
    for (const ButtonControl& b : kButtonControls) {
        json.key(b.name), json.value(d.*b.caption);
    }
    json.endObject();
    json.key("combos");
    json.beginObject();
    for (const ComboControl& c : kComboControls) {
        const ComboBox& box = d.*c.field;
        json.key(c.name);
        json.beginObject();
        json.key("text"), json.value(box.text);
        json.key("list");
        json.beginArray();
        for (const std::string& entry : box.list) {
            json.value(entry);
        }
        json.endArray();
        json.endObject();
    }
    json.endObject();
    json.endObject();
    return json.text();
}

// Which boxes and server lines show, the column's outline and the arrival
// line, on whole pixels as the window draws them.
std::string DrawingPart(const QueueDrawing& drawing)
{
    // The column outline's x and width are fixed, while its top and height come from the drawing.
    // The arrival line keeps its fixed start and x2, and only y2 comes from the drawing.
    JsonWriter json;
    json.beginObject();
    json.key("boxes");
    json.beginArray();
    for (const bool shown : drawing.boxQueue) {
        json.value(shown);
    }
    json.endArray();
    json.key("servers");
    json.beginArray();
    for (const auto& lines : drawing.serverLines) {
        json.beginArray();
        for (const bool shown : lines) {
            json.value(shown);
        }
        json.endArray();
    }
    json.endArray();
    const picture::RectF fifo = layout::kColumnOutline.rect;
    json.key("fifo"), Numbers(json, {RoundHalfEven(fifo.x), RoundHalfEven(drawing.shpFIFOTop),
                                     RoundHalfEven(fifo.width), RoundHalfEven(drawing.shpFIFOHeight)});
    const picture::Line arrival = layout::kArrivalLine.line;
    json.key("arrivalLine"), Numbers(json, {arrival.x1, arrival.y1, arrival.x2, double(drawing.Line12Y2)});
    json.endObject();
    return json.text();
}

// Only the move timer's interval goes through Pacing at the chosen speed. The check timer keeps
// its own interval. Each timer is sent as [1 or 0 for enabled, interval].
std::string Page::PacePart(const Form& form, LectureSpeed speed)
{
    const DisplayModel& d = form.sim.display;
    const TickPacing pacing = Pacing(speed, d.TimerMove.Interval);
    JsonWriter pace;
    pace.beginObject();
    pace.key("move"), Numbers(pace, {d.TimerMove.Enabled ? 1.0 : 0.0, double(pacing.timerInterval)});
    pace.key("check"), Numbers(pace, {d.TimerCheck.Enabled ? 1.0 : 0.0, double(d.TimerCheck.Interval)});
    pace.key("paused"), pace.value(IsPaused(form));
    pace.key("running"), pace.value(form.sim.Running);
    pace.key("speed"), pace.value(static_cast<int>(SpeedIndex(speed)));
    pace.endObject();
    return pace.text();
}

// records[0] counts the visible packets, and each visible packet adds six floats. With packets 3
// and 7 visible, the vector holds 13 floats and records[0] is 2. The loop includes MaxPacket
// itself. The returned pointer is valid only until the vector is next changed, that is, until the
// next call with it.
const float* Page::PacketRecords(const Simulation& sim, std::vector<float>& records)
{
    // Resets the count and drops the last frame's records while reusing the vector's storage.
    records.assign(1, 0.0F);
    for (int i = 0; i <= MaxPacket; ++i) {
        const Packet& p = sim.packets[i];
        if (p.Visible) {
            records.insert(records.end(), {static_cast<float>(i), static_cast<float>(RoundHalfEven(p.Left)),
                                           static_cast<float>(RoundHalfEven(p.Top)), float(p.FillColor.r),
                                           float(p.FillColor.g), float(p.FillColor.b)});
            records[0] += 1.0F;
        }
    }
    return records.data();
}

// The five parts come in the order stateJson's kNames lists: labels, controls, drawing, pace,
// address. While a comparison is open, B's query is appended to the address. The address is
// written as a JSON string value.
Page::Parts Page::parts() const
{
    const Simulation& sim = form_.sim;
    const DisplayModel& d = sim.display;
    JsonWriter address;
    const std::string queueB =
        comparison_ ? QueueBQuery(SettingsInUse(sim), SettingsInUse(comparison_->queue(QueueSide::B).sim)) : "";
    address.value(AddressQuery(SettingsInUse(sim), seed_) + queueB);
    return {LabelsPart(d), ControlsPart(d), DrawingPart(d.drawing), PacePart(form_, speed_), address.text()};
}

std::string Page::stateJson()
{
    static constexpr std::array<std::string_view, kPartCount> kNames{"labels", "controls", "drawing", "pace",
                                                                     "address"};
    // Reuses the parts that stateChanged just built, if any, so they are not built twice. Only
    // parts that differ from the last ones sent are written. Each part ends in a comma, which is
    // safe because "messages" always follows. If only the pace changed, the result is
    // {"pace":…,"messages":[]}.
    Parts now = asked_ ? std::move(*asked_) : parts();
    // After the move, the optional still holds a moved-from value, so it is reset explicitly.
    asked_.reset();
    std::string json = "{";
    for (std::size_t k = 0; k < kPartCount; ++k) {
        if (now.at(k) != shown_.at(k)) {
            json += "\"" + std::string(kNames.at(k)) + "\":" + now.at(k) + ",";
        }
    }
    JsonWriter messages;
    messages.beginArray();
    for (const std::string& message : messages_) {
        messages.value(message);
    }
    messages.endArray();
    messages_.clear();
    // From here on, unchanged parts are left out until they change again.
    shown_ = std::move(now);
    return json + "\"messages\":" + messages.text() + "}";
}

// Keeps the parts it builds in asked_ for the next stateJson. The comparison's actions reset
// asked_, so parts built before them are not sent. Returns true when messages are waiting or any
// part differs from what was shown.
bool Page::stateChanged()
{
    asked_ = parts();
    return !messages_.empty() || *asked_ != shown_;
}

// The demo's packets, kept in packets_, apart from the comparison's two buffers.
const float* Page::packets() { return PacketRecords(form_.sim, packets_); }

std::string Page::queueWords() const { return DescribeQueue(CountQueue(form_.sim)); }

}  // namespace waitline::web
