/*
 * Start-up, address reading, the user's actions and the timer events of the page's demo, all run
 * on one Form. Every action and event clears asked_, so the next stateChanged() or stateJson()
 * builds the parts again. Messages from the simulation are queued in messages_ instead of shown in
 * a box.
 */
#include "web/page.h"

#include "control/apply_settings.h"
#include "engine/json_writer.h"
#include "web/page_address.h"

namespace waitline::web {

Page::Page(std::uint64_t seed) : random_(seed), seed_(seed)
{
    // Set before FormLoad, so any message raised from start-up on is kept for the page.
    form_.sim.showMessage = [this](std::string_view text) { messages_.emplace_back(text); };
    FormLoad(form_);
    // Start-up seeded the sequence from the clock; the page's seed, which its
    // address shares, replaces it.
    form_.sim.random = &random_;
}

std::string Page::readAddress(std::string_view query)
{
    // Read over the settings in use, so a setting the query does not name keeps its current value.
    const AddressReading reading = ReadAddress(query, SettingsInUse(form_.sim));
    if (reading.seed) {
        seed_ = *reading.seed;
        random_.seed(seed_);
    }
    ApplySettings(form_, reading.settings);
    asked_.reset();
    // A second pass reads only the "b." names. askedB_ is replaced only when the query names at
    // least one of them, and is otherwise left as it was.
    const AddressReading readingB = ReadAddress(query, SettingsInUse(form_.sim), kQueueBPrefix);
    if (readingB.named) {
        askedB_ = readingB.settings;
    }
    JsonWriter json;
    json.beginArray();
    // Queue A's notices come first, then queue B's, in one JSON array.
    for (const std::vector<std::string>* notices : {&reading.notices, &readingB.notices}) {
        for (const std::string& notice : *notices) {
            json.value(notice);
        }
    }
    json.endArray();
    return json.text();
}

bool Page::typeText(ComboId id, std::string_view text)
{
    asked_.reset();
    return TypeText(form_, id, text);
}

bool Page::chooseEntry(ComboId id, std::string_view entry)
{
    asked_.reset();
    return ChooseEntry(form_, id, entry);
}

void Page::click(ButtonId id)
{
    asked_.reset();
    Click(form_, id);
}

int Page::moveEvent()
{
    asked_.reset();
    const int ticks = Pacing(speed_, form_.sim.display.TimerMove.Interval).ticksPerEvent;
    const std::size_t messagesBefore = messages_.size();
    int delivered = 0;
    // The ticks still owed after a message belong to the time before its box
    // was closed, as in the desktop window.
    while (delivered < ticks && messages_.size() == messagesBefore && DeliverTimerMove(form_)) {
        ++delivered;
    }
    return delivered;
}

bool Page::checkEvent()
{
    asked_.reset();
    return DeliverTimerCheck(form_);
}

bool Page::step()
{
    asked_.reset();
    return StepOneTick(form_);
}

void Page::setSpeed(LectureSpeed speed)
{
    speed_ = speed;
    if (comparison_) {
        comparison_->setSpeed(speed);
    }
    asked_.reset();
}

void Page::followRun(bool open)
{
    asked_.reset();
    // The record follows the run only while the panel is open. Opening it restarts the record from
    // the simulation as it is now.
    form_.record = open ? &record_ : nullptr;
    if (open) {
        record_.restart(form_.sim);
    }
}

}  // namespace waitline::web
