// The comparison on the page: two queues fed the same packets, run by the
// desktop's ComparisonController, and handed over as the demo's own queue
// is: the labels, the drawing and the packets of each, B's boxes, and the
// table of A against B as it is shown.
#include "control/apply_settings.h"
#include "engine/number_text.h"
#include "picture/queue_words.h"
#include "statistics/queue_theory.h"
#include "web/page.h"
#include "web/page_figures.h"
#include "web/page_json.h"

namespace waitline::web {
namespace {

// %1: the queue in Kendall's notation, %2: λ, %3: μ, %4: the offered load.
constexpr std::string_view kLineOfA =
    WAITLINE_TR("Page", "Queue A, at the demo's settings: %1, \u03bb %2, \u03bc %3, load %4");
constexpr std::string_view kLineOfB = WAITLINE_TR("Page", "Queue B: %1, \u03bb %2, \u03bc %3, load %4");
// %1: the length of a step in milliseconds.
constexpr std::string_view kStepNote =
    WAITLINE_TR("Page", "The interval of B \u2212 A is narrow enough to show the demo's %1 ms steps: arrivals and "
                        "services take whole steps, a little longer than drawn, so the demo's long-run difference "
                        "can lie a little outside the textbook's.");

std::string Filled(std::string_view pattern, std::initializer_list<std::string> parts)
{
    std::string text(pattern);
    char place = '1';
    for (const std::string& part : parts) {
        text.replace(text.find(std::string{'%', place++}), 2, part);
    }
    return text;
}

std::string SettingsLine(QueueSide side, const Settings& s)
{
    return Filled(side == QueueSide::A ? kLineOfA : kLineOfB, {KendallNotation(s), DecimalText(s.arrivalRate),
                                                               DecimalText(s.serviceRate), Fixed(OfferedLoad(s), 2)});
}

}  // namespace

void Page::openComparison(bool open)
{
    asked_.reset();
    if (!open) {
        comparison_.reset();
        return;
    }
    // The packets both queues share come from the page's seed: the address
    // shares the comparison too.
    comparison_ = std::make_unique<ComparisonController>(seed_);
    comparison_->load(SettingsInUse(form_.sim));
    comparison_->setSpeed(speed_);
    if (askedB_) {
        comparison_->setB(*askedB_);
        askedB_.reset();
    }
}

std::string Page::comparisonState() const
{
    const Form& b = comparison_->queue(QueueSide::B);
    std::string json = "{\"pace\":" + PacePart(comparison_->queue(QueueSide::A), speed_) +
                       ",\"controls\":" + ControlsPart(b.sim.display) + ",\"sides\":[";
    for (const QueueSide side : {QueueSide::A, QueueSide::B}) {
        const DisplayModel& d = comparison_->queue(side).sim.display;
        json += std::string(side == QueueSide::A ? "" : ",") + "{\"labels\":" + LabelsPart(d) +
                ",\"drawing\":" + DrawingPart(d.drawing) + "}";
    }
    return json + "]}";
}

std::string Page::comparisonTable() const
{
    JsonWriter json;
    json.beginObject();
    json.key("lines");
    json.beginArray();
    for (const QueueSide side : {QueueSide::A, QueueSide::B}) {
        json.value(SettingsLine(side, SettingsInUse(comparison_->queue(side).sim)));
    }
    json.endArray();
    // Each measure's row: A, B, B − A, its paired interval, the textbooks'.
    json.key("rows");
    json.beginArray();
    const auto rows = comparison_->rows();
    for (std::size_t k = 0; k < kMeasures.size(); ++k) {
        const Measure& m = kMeasures[k];
        const ComparedRow& row = rows[k];
        const auto theory = [&m](const std::optional<double>& value) {
            return value ? FigureText(m, *value) : std::string(TextKeyed("none"));
        };
        json.beginArray();
        for (const std::string& cell :
             {FigureText(m, row.a), FigureText(m, row.b), FigureText(m, row.difference),
              IntervalText(m, row.interval, "notYet"), theory(row.theoryA), theory(row.theoryB)}) {
            json.value(cell);
        }
        json.endArray();
    }
    json.endArray();
    json.key("note"), json.value(Filled(kStepNote, {std::to_string(kTickMs)}));
    json.endObject();
    return json.text();
}

const float* Page::comparisonPackets(QueueSide side)
{
    return PacketRecords(comparison_->queue(side).sim, side == QueueSide::A ? packetsA_ : packetsB_);
}

std::string Page::comparisonWords(QueueSide side) const
{
    return DescribeQueue(CountQueue(comparison_->queue(side).sim));
}

int Page::comparisonMoveEvent() { return comparison_->moveEvent() ? comparison_->pacing().ticksPerEvent : 0; }

bool Page::comparisonCheckEvent()
{
    // A follows the demo's settings, as the desktop's Compare window has it
    // follow the main window's.
    asked_.reset();
    comparison_->followA(SettingsInUse(form_.sim));
    comparison_->checkEvent();
    return true;
}

void Page::comparisonClick(ButtonId id)
{
    asked_.reset();
    id == ButtonId::StartButton ? comparison_->goOrStop() : comparison_->pauseOrContinue();
}

bool Page::comparisonChoose(ComboId id, std::string_view entry)
{
    asked_.reset();
    return comparison_->chooseB(id, entry);
}

bool Page::comparisonType(ComboId id, std::string_view text)
{
    asked_.reset();
    return comparison_->typeB(id, text);
}

void Page::comparisonPreset(PresetId id)
{
    asked_.reset();
    ApplySettings(form_, comparison_->applyPreset(id, SettingsInUse(form_.sim)));
}

}  // namespace waitline::web
