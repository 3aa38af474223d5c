// The picture description and everything else on the page that never
// changes, as JSON: the items' places, colours, fonts and captions, the
// controls' places, the explanations, the speeds, the measures and the texts
// the page's own parts show.
#include "engine/number_text.h"
#include "engine/translatable.h"
#include "picture/explanations.h"
#include "picture/layout.h"
#include "runs/sweep.h"
#include "statistics/measures.h"
#include "web/page.h"
#include "web/page_json.h"
#include "web/page_texts.h"

namespace waitline::web {
namespace {

// Maps an alignment to the word the page uses. Centre, and any value outside the enum, leaves the
// switch and gives "center", so every path returns.
std::string_view AlignName(picture::Align align)
{
    switch (align) {
    case picture::Align::Left: return "left";
    case picture::Align::Right: return "right";
    case picture::Align::Centre: break;
    }
    return "center";
}

// Writes one label as an object: its name, its place as [x, y, width, height], its alignment word,
// its font, its layer and its caption.
void LabelJson(JsonWriter& json, const layout::LabelRow& row, std::string_view caption)
{
    json.beginObject();
    json.key("name"), json.value(std::string_view(row.name));
    json.key("place"), Place(json, row.place);
    json.key("align"), json.value(AlignName(row.align));
    json.key("font"), Font(json, row.style);
    json.key("layer"), json.value(row.layer);
    json.key("caption"), json.value(caption);
    json.endObject();
}

// The fixed labels with their captions; the value labels' captions come with
// the state.
void LabelsJson(JsonWriter& json)
{
    json.key("labels");
    json.beginArray();
    // Fixed labels come first in the one array, then the value labels, whose captions stay empty.
    for (const layout::LabelRow& row : layout::kFixedLabels) {
        LabelJson(json, row, row.caption);
    }
    for (const layout::LabelRow& row : layout::kValueLabels) {
        LabelJson(json, row, {});
    }
    json.endArray();
}

// How a line looks; where it lies comes with it, or with the state.
void LineStyle(JsonWriter& json, picture::Rgb colour, int width, int layer)
{
    // In each "key, value" statement, the comma operator runs the key before the value, so every
    // member is written in order.
    json.key("colour"), Colour(json, colour);
    json.key("width"), json.value(width);
    json.key("layer"), json.value(layer);
}

// Writes the parts of the drawing that never move. These are the funnel and bin lines with their
// ends, the arrival line's and the column outline's styles, every queue box's rectangle, every
// server line for up to MaxServers servers, and the packets' size with their record layout.
void DrawingJson(JsonWriter& json)
{
    json.key("lines");
    json.beginArray();
    for (const layout::LineRow& row : layout::kFunnelAndBin) {
        json.beginObject();
        json.key("line"), Numbers(json, {row.line.x1, row.line.y1, row.line.x2, row.line.y2});
        LineStyle(json, row.color, row.width, row.layer);
        json.endObject();
    }
    json.endArray();
    // The arrival line's lower end moves with the queue: the state gives it.
    json.key("arrivalLine");
    json.beginObject();
    LineStyle(json, layout::kArrivalLine.color, layout::kArrivalLine.width, layout::kArrivalLine.layer);
    json.endObject();
    // Only the outline's edge, colour and layer go here. Its top and height change, so DrawingPart
    // sends them with the state.
    const layout::OutlineRow& fifo = layout::kColumnOutline;
    json.key("outline");
    json.beginObject();
    json.key("edge"), json.value(fifo.width);
    json.key("colour"), Colour(json, fifo.color);
    json.key("layer"), json.value(fifo.layer);
    json.endObject();
    json.key("boxes");
    json.beginArray();
    // Box rectangles are rounded half to even to whole pixels, the same rounding DrawingPart uses.
    // layers.at(j) throws if there are fewer layers than boxes.
    for (int j = 0; j < layout::kQueueBoxes.count; ++j) {
        const picture::RectF r = layout::QueueBoxRect(j);
        json.beginObject();
        json.key("rect"),
            Numbers(json, {RoundHalfEven(r.x), RoundHalfEven(r.y), RoundHalfEven(r.width), RoundHalfEven(r.height)});
        json.key("width"), json.value(layout::kQueueBoxes.width);
        json.key("colour"), Colour(json, layout::kQueueBoxes.color);
        json.key("layer"), json.value(layout::kQueueBoxes.layers.at(j));
        json.endObject();
    }
    json.endArray();
    json.key("serverLines");
    json.beginArray();
    // This gives MaxServers times kServerLines.size() objects. Each one carries its server j and
    // part k, matching the nested servers array of booleans that DrawingPart sends.
    for (int j = 0; j < MaxServers; ++j) {
        for (std::size_t k = 0; k < layout::kServerLines.size(); ++k) {
            const layout::ServerLineRow& row = layout::kServerLines.at(k);
            const picture::Line line = layout::ServerLineAt(row, j);
            json.beginObject();
            json.key("server"), json.value(j);
            json.key("part"), json.value(static_cast<std::int64_t>(k));
            json.key("line"), Numbers(json, {line.x1, line.y1, line.x2, line.y2});
            json.key("width"), json.value(row.width);
            json.key("layer"), json.value(row.layers.at(j));
            json.endObject();
        }
    }
    json.endArray();
    json.key("packets");
    json.beginObject();
    json.key("size"), Numbers(json, {geometry::kPacketWidth, geometry::kPacketHeight});
    json.key("outline"), json.value(layout::kPackets.outlineWidth);
    json.key("firstLayer"), json.value(layout::kPackets.layers.first);
    json.key("layerStep"), json.value(layout::kPackets.layers.step);
    // Where each figure of a packet lies in the record Page::packets() fills.
    json.key("record");
    json.beginObject();
    // PacketRecords fills a flat float array: a leading count, then, for each visible packet, its
    // index, left, top and three colour channels. These offsets tell the page where each figure
    // sits within one packet's record.
    json.key("size"), json.value(static_cast<std::int64_t>(Page::kPacketRecordSize));
    json.key("index"), json.value(static_cast<std::int64_t>(Page::PacketIndex));
    json.key("left"), json.value(static_cast<std::int64_t>(Page::PacketLeft));
    json.key("top"), json.value(static_cast<std::int64_t>(Page::PacketTop));
    json.key("colour"), json.value(static_cast<std::int64_t>(Page::PacketRed));
    json.endObject();
    json.endObject();
}

// Buttons give their name and place. Combos also give whether they are editable, read from a
// default-built DisplayModel, so the flag is each box's starting one.
void ControlsJson(JsonWriter& json)
{
    json.key("buttons");
    json.beginArray();
    for (const layout::ButtonPlace& b : layout::kButtonPlaces) {
        json.beginObject();
        json.key("name"), json.value(Control(b.id).name);
        json.key("place"), Place(json, b.place);
        json.endObject();
    }
    json.endArray();
    json.key("buttonFont"), Font(json, layout::kButtonStyle);
    json.key("combos");
    json.beginArray();
    const DisplayModel start;
    for (const layout::ComboPlace& c : layout::kComboPlaces) {
        json.beginObject();
        json.key("name"), json.value(Control(c.id).name);
        json.key("place"), Place(json, c.place);
        json.key("editable"), json.value(Combo(start, c.id).editable);
        json.endObject();
    }
    json.endArray();
    json.key("comboFont"), Font(json, layout::kComboStyle);
}

// For an explanation tied to a measure, kWrittenAs is appended with %1 replaced by the textbook
// symbol and %2 by the measure's name. kWrittenAs must hold both placeholders, because replace at
// npos throws std::out_of_range.
std::string HelpText(const Explanation& row)
{
    std::string help(row.help);
    if (row.measure.empty()) {
        return help;
    }
    std::string written(kWrittenAs);
    written.replace(written.find("%1"), 2, TextbookSymbol(row));
    written.replace(written.find("%2"), 2, MeasureKeyed(row.measure).name);
    return help + written;
}

// Every explanation is written with its object, name and full help. The statistics list then
// repeats the object of each Value explanation, in table order.
void ExplanationsJson(JsonWriter& json)
{
    json.key("explanations");
    json.beginArray();
    for (const Explanation& row : kExplanations) {
        json.beginObject();
        json.key("object"), json.value(row.object);
        json.key("name"), json.value(row.name);
        json.key("help"), json.value(HelpText(row));
        json.endObject();
    }
    json.endArray();
    // The labels that show a count or a statistic, for the live region.
    json.key("statistics");
    json.beginArray();
    for (const Explanation& row : kExplanations) {
        if (row.kind == Explained::Value) {
            json.value(row.object);
        }
    }
    json.endArray();
}

// Speed names follow kLectureSpeeds. realTime is the position SpeedIndex gives real time in that
// same order.
void SpeedsAndMeasuresJson(JsonWriter& json)
{
    json.key("speeds");
    json.beginArray();
    for (const LectureSpeed speed : kLectureSpeeds) {
        json.value(SpeedName(speed));
    }
    json.endArray();
    json.key("realTime"), json.value(static_cast<int>(SpeedIndex(LectureSpeed::RealTime)));
    // What if's settings, in the order the core numbers them.
    json.key("swept");
    json.beginArray();
    for (const batch::SweptSetting setting : batch::kSweptSettings) {
        json.value(std::string_view(RowOf(batch::SettingOf(setting)).caption));
    }
    json.endArray();
    json.key("measures");
    json.beginArray();
    for (const Measure& m : kMeasures) {
        json.beginObject();
        // The heading is symbol, two spaces and name, as MeasureTitle in What if writes it without
        // the unit.
        json.key("heading"), json.value(std::string(m.symbol) + "  " + std::string(m.name));
        json.key("meaning"), json.value(m.meaning);
        json.endObject();
    }
    json.endArray();
}

// The comparison's presets, and B's boxes with the captions that name them.
void ComparisonJson(JsonWriter& json)
{
    json.key("compare");
    json.beginObject();
    json.key("presets");
    json.beginArray();
    for (const ComparisonPreset& preset : kComparisonPresets) {
        json.beginObject();
        json.key("name"), json.value(preset.name);
        json.key("caption"), json.value(preset.caption);
        json.key("meaning"), json.value(preset.meaning);
        json.endObject();
    }
    json.endArray();
    json.key("boxesOfB");
    json.beginArray();
    // As in ControlsJson, editability comes from a default DisplayModel. Each box is sent both as
    // its enum's integer and as its name.
    const DisplayModel start;
    for (const BoxOfB& row : kBoxesOfB) {
        json.beginObject();
        json.key("combo"), json.value(static_cast<int>(row.box));
        json.key("name"), json.value(ComboName(row.box));
        json.key("caption"), json.value(RowOf(row.setting).caption);
        json.key("editable"), json.value(Combo(start, row.box).editable);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Each kPageTexts row becomes one member of the "texts" object. Keys are unique in the table, so
// no member repeats.
void TextsJson(JsonWriter& json)
{
    json.key("texts");
    json.beginObject();
    for (const PageText& text : kPageTexts) {
        json.key(text.key), json.value(text.text);
    }
    json.endObject();
}

}  // namespace

// Each helper writes its own keys into the one open top-level object, so they all run between
// beginObject and endObject. Their order sets only the order of members.
std::string Page::LayoutJson()
{
    JsonWriter json;
    json.beginObject();
    // The client area's size as [width, height]. tickMs is kTickMs, the same step length that the
    // comparison's note fills in.
    json.key("size"), Numbers(json, {double(layout::kClientSize.width), double(layout::kClientSize.height)});
    json.key("background"), Colour(json, kLightGrey);
    json.key("name"), json.value(std::string_view(WAITLINE_NAME));
    json.key("version"), json.value(std::string_view(WAITLINE_VERSION));
    json.key("tickMs"), json.value(kTickMs);
    LabelsJson(json);
    DrawingJson(json);
    ControlsJson(json);
    ExplanationsJson(json);
    SpeedsAndMeasuresJson(json);
    ComparisonJson(json);
    TextsJson(json);
    json.endObject();
    return json.text();
}

}  // namespace waitline::web
