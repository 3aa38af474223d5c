/*
 * Runs the window logic of one simulated queue. It fills and presets the combo boxes, handles the
 * Go/Stop and Pause buttons, and turns chosen or typed box text into the simulation's queue
 * length, server count and rates. A move-timer tick advances the simulation and then the attached
 * record. A check-timer event brings the box texts back in line with the settings in use, clamps
 * the rates and refreshes the statistics, and only then lets the record follow the settings. The
 * queue and server boxes bound each other: the queue length is never below the server count. The
 * record pointer may be null, and each use of it checks first.
 */
#include "control/form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/geometry.h"
#include "engine/intervals.h"
#include "engine/number_text.h"
#include "engine/settings.h"
#include "engine/shown_statistics.h"
#include "engine/source.h"
#include "engine/tick.h"
#include "engine/translatable.h"

namespace waitline {

namespace {

// Both rate boxes list the same six entries.
constexpr std::array<std::string_view, 6> kRates{"0.1", "0.2", "0.5", "1", "2", "5"};

void FillNumbers(ComboBox& box, int from, int to)
{
    // The list is cleared first, so a refill after a queue or server change replaces it. A range
    // with from above to leaves it empty.
    box.list.clear();
    for (int value = from; value <= to; ++value) {
        box.list.push_back(NumberToText(value));
    }
}

void FillTexts(ComboBox& box, const std::array<std::string_view, 6>& texts)
{
    box.list.assign(texts.begin(), texts.end());
}

// The boxes offer every choice and start at the settings' defaults, as the
// batch mode and the page do.
void FillAndPresetControls(Form& form)
{
    DisplayModel& d = form.sim.display;
    const Settings defaults;
    // Every server count and queue length is offered at start-up; later clicks narrow each list to
    // what the other box allows.
    FillNumbers(d.ServerCombo, 1, MaxServers);
    FillNumbers(d.QueueCombo, 1, MaxQueueLength);
    FillTexts(d.ArrivalCombo, kRates);
    d.ArrivalCombo.text = ValueText(defaults, SettingId::ArrivalRate);
    FillTexts(d.ServeRateCombo, kRates);
    d.ServeRateCombo.text = ValueText(defaults, SettingId::ServiceRate);
    FillTexts(d.SourceCombo, kDistributionNames);
    FillTexts(d.ServiceCombo, kDistributionNames);
    d.ServerCombo.text = ValueText(defaults, SettingId::Servers);
    // The simulation's structure is set directly, beside the box texts, so the two agree before
    // any click handler runs.
    form.sim.NumServers = static_cast<std::int16_t>(defaults.servers);
    d.QueueCombo.text = ValueText(defaults, SettingId::QueueLength);
    form.sim.QueueLength = static_cast<std::int16_t>(defaults.queueLength);
    d.SourceCombo.text = ValueText(defaults, SettingId::Arrival);
    d.ServiceCombo.text = ValueText(defaults, SettingId::Service);
}

// A structural value is taken only when the whole text is a number that
// rounds to a whole number from low to high: "3a" or a count of 0.4 is
// refused like a value out of range.
std::optional<std::int16_t> AcceptedWholeNumber(std::string_view text, int low, int high)
{
    const std::optional<std::int16_t> value = WholeNumber(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// Rates below 0 are written back as "0", above the ceiling as the rate after it.
void ClampRate(ComboBox& box)
{
    // Rates from 0 up to the ceiling are left as typed.
    const double v = LeadingNumber(box.text);
    if (v < 0.0) {
        box.text = "0";
    } else if (v > kRateCeiling) {
        box.text = std::to_string(kRateAfterCeiling);
    }
}

// A typed rate, a chosen distribution or a new structure begins a new series
// of the record from the moment it is in use.
void FollowSettings(Form& form)
{
    if (form.record != nullptr) {
        form.record->followSettings(form.sim);
    }
}

// One tick of the move timer, whoever asked for it.
void RunTick(Form& form)
{
    // The record sees the tick only after the simulation has moved, so its measures include that
    // tick.
    TimerMoveTimer(form.sim);
    if (form.record != nullptr) {
        form.record->afterTick(form.sim);
    }
}

}  // namespace

void FormLoad(Form& form)
{
    Simulation& sim = form.sim;
    form.clockRandom.seed(SeededRandom::seedFromClock());
    // The limits are the constants MaxQueueLength, MaxServers and MaxPacket.
    FillAndPresetControls(form);
    // Boxes and structure come first, then the reset, the drawing and the source's start-up call,
    // all before either timer is enabled.
    ResetSimulation(sim);
    DrawQueueAndServers(form);
    sim.Running = false;
    SourceTick(sim, SourceCall::StartUp);
    sim.display.TimerMove.Enabled = true;
    sim.display.TimerCheck.Enabled = true;
}

void StartButtonClick(Form& form)
{
    Simulation& sim = form.sim;
    // A caption of Go starts a run: the simulation is reset and then the record restarts from the
    // fresh state. Any other caption stops the run without a reset.
    if (sim.display.StartButton == "Go") {
        sim.display.StartButton = WAITLINE_TR("Controls", "Stop");
        ResetSimulation(sim);
        sim.Running = true;
        if (form.record != nullptr) {
            form.record->restart(sim);
        }
    } else {
        sim.display.StartButton = WAITLINE_TR("Controls", "Go");
        sim.Running = false;
    }
}

void PauseButtonClick(Form& form)
{
    Simulation& sim = form.sim;
    sim.Paused = !sim.Paused;
    sim.display.PauseButton = PauseCaption(sim.Paused);
    // Only the move timer is held off. The check timer keeps running, so box edits and statistics
    // are still followed while paused.
    sim.display.TimerMove.Enabled = !sim.Paused;
}

void TimerCheckTimer(Form& form)
{
    Simulation& sim = form.sim;
    DisplayModel& d = sim.display;
    d.lblTime.caption.show(sim.SimTime, SpellWholeSeconds);

    const double queue = LeadingNumber(d.QueueCombo.text);
    // A changed queue text that is in range is taken as a click on the box; otherwise the box is
    // put back to the length in use. With 3 servers, a text of 2 returns to the current length.
    if (queue != sim.QueueLength) {
        if (queue >= sim.NumServers && queue <= MaxQueueLength) {
            QueueComboClick(form);
        } else {
            d.QueueCombo.text = NumberToText(sim.QueueLength);
        }
    }
    // Checked after the queue, so the server bound uses any queue length just taken. With a queue
    // of 4, a text of 6 servers returns to the count in use.
    const double servers = LeadingNumber(d.ServerCombo.text);
    if (servers != sim.NumServers) {
        if (servers <= sim.QueueLength && servers <= MaxServers) {
            ServerComboClick(form);
        } else {
            d.ServerCombo.text = NumberToText(sim.NumServers);
        }
    }
    ClampRate(d.ArrivalCombo);
    ClampRate(d.ServeRateCombo);
    RefreshStatistics(sim);
}

void QueueComboClick(Form& form)
{
    Simulation& sim = form.sim;
    DisplayModel& d = sim.display;
    const double v = LeadingNumber(d.QueueCombo.text);
    // The leading number screens the text first; AcceptedWholeNumber then needs the whole text to
    // be a whole number in range, or the length in use stays.
    if (v >= sim.NumServers && v <= MaxQueueLength && v > 0.0) {
        if (const auto length = AcceptedWholeNumber(d.QueueCombo.text, sim.NumServers, MaxQueueLength)) {
            sim.QueueLength = *length;
        }
    }
    // The server list is cut to the queue length, at most MaxServers: a queue of 3 lists servers 1
    // to 3.
    FillNumbers(d.ServerCombo, 1, std::min<int>(sim.QueueLength, MaxServers));
    d.ServerCombo.text = NumberToText(sim.NumServers);
    DrawQueueAndServers(form);
    // The text is rewritten last, so a refused entry shows the length that was kept.
    d.QueueCombo.text = NumberToText(sim.QueueLength);
}

void ServerComboClick(Form& form)
{
    Simulation& sim = form.sim;
    DisplayModel& d = sim.display;
    const double v = LeadingNumber(d.ServerCombo.text);
    if (v <= sim.QueueLength && v <= MaxServers && v > 0.0) {
        if (const auto servers =
                AcceptedWholeNumber(d.ServerCombo.text, 1, std::min<int>(sim.QueueLength, MaxServers))) {
            sim.NumServers = *servers;
        }
    }
    // The queue list starts at the server count: 4 servers list queue lengths 4 to MaxQueueLength.
    FillNumbers(d.QueueCombo, sim.NumServers, MaxQueueLength);
    d.QueueCombo.text = NumberToText(sim.QueueLength);
    DrawQueueAndServers(form);
    // Unlike the queue box, the server box keeps the text it was given.
}

void DrawQueueAndServers(Form& form)
{
    const Simulation& sim = form.sim;
    QueueDrawing& drawing = form.sim.display.drawing;
    // Places up to the queue length and server lines up to the server count are shown; the rest
    // are hidden.
    for (int j = 0; j < static_cast<int>(drawing.boxQueue.size()); ++j) {
        drawing.boxQueue[j] = j < sim.QueueLength;
    }
    for (int j = 0; j < static_cast<int>(drawing.serverLines.size()); ++j) {
        drawing.serverLines[j].fill(j < sim.NumServers);
    }
    drawing.Line12Y2 = geometry::ColumnTop(sim.QueueLength);
    drawing.shpFIFOHeight = geometry::ColumnHeight(sim.QueueLength);
    drawing.shpFIFOTop = geometry::ColumnTop(sim.QueueLength);
}

bool DeliverTimerMove(Form& form)
{
    // A disabled move timer, as while paused, runs no tick and returns false, which ends a
    // comparison's move event.
    if (!form.sim.display.TimerMove.Enabled) {
        return false;
    }
    RunTick(form);
    return true;
}

bool IsPaused(const Form& form) { return form.sim.Paused; }

bool StepOneTick(Form& form)
{
    // Pause holds the move timer off; the step passes it by without releasing it.
    if (!IsPaused(form)) {
        return false;
    }
    RunTick(form);
    return true;
}

bool DeliverTimerCheck(Form& form)
{
    if (!form.sim.display.TimerCheck.Enabled) {
        return false;
    }
    // The check comes first, so the settings taken from the boxes are in use before the record
    // follows them.
    TimerCheckTimer(form);
    FollowSettings(form);
    return true;
}

bool TypeText(Form& form, ComboId id, std::string_view text)
{
    ComboBox& box = Combo(form.sim.display, id);
    // Only editable boxes take typed text. The text is not checked here; the next check-timer
    // event clamps and reconciles it.
    if (!box.editable) {
        return false;
    }
    box.text.assign(text);
    FollowSettings(form);
    return true;
}

bool ChooseEntry(Form& form, ComboId id, std::string_view entry)
{
    ComboBox& box = Combo(form.sim.display, id);
    // Only an entry already in the list is taken. The queue and server boxes then apply it at
    // once, as a click would.
    if (std::find(box.list.begin(), box.list.end(), entry) == box.list.end()) {
        return false;
    }
    box.text.assign(entry);
    if (id == ComboId::QueueCombo) {
        QueueComboClick(form);
    } else if (id == ComboId::ServerCombo) {
        ServerComboClick(form);
    }
    FollowSettings(form);
    return true;
}

void Click(Form& form, ButtonId id)
{
    // Any button other than Start acts as Pause.
    if (id == ButtonId::StartButton) {
        StartButtonClick(form);
    } else {
        PauseButtonClick(form);
    }
}

}  // namespace waitline
