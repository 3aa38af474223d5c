/*
 * Drives two forms, A and B, as one queue pair. The constructor points both simulations at the
 * controller's one packet stream and gives each form its own record. Every action (load, settings,
 * Go/Stop, Pause, timer events, steps) is applied to A and then to B. After any change that may
 * begin a new series in either record, pairSeries restarts both records together and recomputes
 * each side's exact theory, so that rows() can read batch k of A beside batch k of B.
 */
#include "control/comparison_controller.h"

#include "control/apply_settings.h"

namespace waitline {

ComparisonController::ComparisonController(std::uint64_t seed) : stream_(seed)
{
    for (Form* form : {&a_, &b_}) {
        // stream_ is declared before a_ and b_, so it already exists when both simulations are
        // given its address.
        form->sim.shared.stream = &stream_;
    }
    a_.record = &recordA_;
    b_.record = &recordB_;
}

void ComparisonController::load(const Settings& a)
{
    FormLoad(a_);
    FormLoad(b_);
    followA(a);
    setB(a);
    // The first pair of series, with the textbook's values of both.
    recordA_.restart(a_.sim);
    // Restarts both records in step once either series number has moved, and takes their theory
    // answers.
    pairSeries();
}

bool ComparisonController::followA(const Settings& a)
{
    // Nothing to apply when A already runs at `a`: returning here leaves both series untouched.
    if (SettingsInUse(a_.sim) == a) {
        return true;
    }
    const bool applied = ApplySettings(a_, a);
    // Runs even when a box refused part of the settings, since the boxes that did take theirs may
    // already have begun a new series.
    pairSeries();
    return applied;
}

bool ComparisonController::chooseB(ComboId id, std::string_view entry)
{
    const bool chosen = ChooseEntry(b_, id, entry);
    pairSeries();
    return chosen;
}

bool ComparisonController::typeB(ComboId id, std::string_view text)
{
    const bool typed = TypeText(b_, id, text);
    pairSeries();
    return typed;
}

bool ComparisonController::setB(const Settings& b)
{
    const bool applied = ApplySettings(b_, b);
    pairSeries();
    return applied;
}

Settings ComparisonController::applyPreset(PresetId id, const Settings& a)
{
    const ComparisonPreset& row = Preset(id);
    // A preset without settings of its own keeps the A it was given.
    const Settings presetA = row.a.value_or(a);
    stop();
    followA(presetA);
    setB(row.b(presetA));
    return presetA;
}

void ComparisonController::stop()
{
    if (running()) {
        goOrStop();
    }
}

void ComparisonController::goOrStop()
{
    // Together, always: the packets' serial numbers run on from one run to
    // the next, and the same packet must come to both queues.
    StartButtonClick(a_);
    StartButtonClick(b_);
    pairSeries();
}

void ComparisonController::pauseOrContinue()
{
    PauseButtonClick(a_);
    PauseButtonClick(b_);
}

bool ComparisonController::moveEvent()
{
    bool delivered = false;
    for (int k = 0; k < pacing().ticksPerEvent; ++k) {
        // Both timers are enabled and disabled together: a tick runs on both
        // or on neither.
        const bool a = DeliverTimerMove(a_);
        const bool b = DeliverTimerMove(b_);
        // The first tick refused by either form ends the event; delivered is true once at least
        // one pair of ticks has run.
        if (!a || !b) {
            break;
        }
        delivered = true;
    }
    return delivered;
}

void ComparisonController::checkEvent()
{
    DeliverTimerCheck(a_);
    DeliverTimerCheck(b_);
    pairSeries();
}

bool ComparisonController::step()
{
    const bool a = StepOneTick(a_);
    // Both forms are stepped before the results are combined; writing `StepOneTick(a_) &&
    // StepOneTick(b_)` would skip B whenever A is not paused.
    const bool b = StepOneTick(b_);
    return a && b;
}

void ComparisonController::pairSeries()
{
    // Equal series numbers on both sides mean the pairing still holds, and nothing is restarted.
    if (recordA_.seriesNumber() == seriesA_ && recordB_.seriesNumber() == seriesB_) {
        return;
    }
    recordA_.restart(a_.sim);
    recordB_.restart(b_.sim);
    seriesA_ = recordA_.seriesNumber();
    seriesB_ = recordB_.seriesNumber();
    theoryA_ = ExactTheory(recordA_.settings());
    theoryB_ = ExactTheory(recordB_.settings());
}

std::array<ComparedRow, kMeasures.size()> ComparisonController::rows() const
{
    const SeriesMeasures a = recordA_.measures();
    const SeriesMeasures b = recordB_.measures();
    // The paired intervals of B − A, built from the two records' batches.
    const MeasureIntervals difference = recordA_.differenceIntervals(recordB_);
    std::array<ComparedRow, kMeasures.size()> rows{};
    for (std::size_t i = 0; i < kMeasures.size(); ++i) {
        const Measure& m = kMeasures[i];
        ComparedRow& row = rows[i];
        row.a = a.values.*m.simulated;
        row.b = b.values.*m.simulated;
        // B minus A, the same sign as the interval.
        row.difference = row.b - row.a;
        // A measure with no interval member leaves row.interval empty.
        if (m.interval != nullptr) {
            row.interval = difference.*m.interval;
        }
        // Theory values appear only when ExactTheory gave an answer for that side's settings.
        if (theoryA_.theory) {
            row.theoryA = (*theoryA_.theory).*m.theory;
        }
        if (theoryB_.theory) {
            row.theoryB = (*theoryB_.theory).*m.theory;
        }
    }
    return rows;
}

}  // namespace waitline
