#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/display_model.h"
#include "engine/json_writer.h"
#include "picture/colours.h"
#include "picture/shapes.h"
#include "picture/text_style.h"

// The few shapes of JSON that the page's layout and state share.
namespace waitline::web {

inline void Numbers(JsonWriter& json, std::initializer_list<double> numbers)
{
    json.beginArray();
    for (const double n : numbers) {
        json.value(n);
    }
    json.endArray();
}

inline void Colour(JsonWriter& json, picture::Rgb c)
{
    Numbers(json, {double(c.red), double(c.green), double(c.blue)});
}

inline void Place(JsonWriter& json, picture::Rect r)
{
    Numbers(json, {double(r.x), double(r.y), double(r.width), double(r.height)});
}

inline void Font(JsonWriter& json, const TextStyle& style)
{
    json.beginObject();
    json.key("family"), json.value(FamilyFor(style.face));
    json.key("size"), json.value(style.pixelSize);
    json.key("bold"), json.value(style.bold);
    json.endObject();
}

// The parts of the state that show one queue, for the demo and for each
// queue of the comparison: the value labels, the buttons and boxes, and the
// queue drawing.
std::string LabelsPart(const DisplayModel& d);
std::string ControlsPart(const DisplayModel& d);
std::string DrawingPart(const QueueDrawing& drawing);

}  // namespace waitline::web
