/*
 * Builds the main window's buttons, combo boxes and timers from the layout tables and routes every
 * click, combo choice, typed text and timer event into a Form handler through runHandler.
 * runHandler refuses to start a handler while another runs, and afterwards pushes the display
 * model back into the widgets. sync reads the model in one pass: combo lists and text through
 * ShowModel, button captions, timer intervals and run state, then the picture. The simulation's
 * message hook counts every message before forwarding it, so a move event can stop its remaining
 * ticks once a message has appeared. The constructor builds controls, timers and actions in that
 * order and ends with a first sync.
 */
#include "ui/main_window/main_window.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <string>

#include "picture/colours.h"
#include "picture/layout.h"
#include "picture/queue_words.h"
#include "ui/accessibility/accessibility_factories.h"
#include "ui/accessibility/control_explanations.h"
#include "ui/analysis_window/analysis_window.h"
#include "ui/common/picture_in_qt.h"
#include "ui/common/text.h"
#include "ui/compare_window/compare_window.h"
#include "ui/main_window/canvas.h"
#include "ui/main_window/choice_combo_box.h"
#include "ui/main_window/focus_ring_style.h"

namespace waitline {
namespace {

// Called as the argument of the QWidget base constructor, so the accessibility factories are
// installed before the window or any child widget exists; it returns parent unchanged.
QWidget* InstallingAccessibleFactories(QWidget* parent)
{
    InstallAccessibilityFactories();
    return parent;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(InstallingAccessibleFactories(parent)), picture_(*this)
{
    setWindowTitle(WindowTitle());
    setFixedSize(ToQt(layout::kClientSize));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQt(kLightGrey));
    setPalette(pal);
    setAutoFillBackground(true);

    // The default sink opens a modal box; WindowDriver::setMessageHandler can replace it, or clear
    // it so messages are only counted.
    messageHandler_ = [this](std::string_view text) { showMessageBox(text); };
    // Every message is counted, even when no handler is set, because runMoveTicks compares the
    // count before and after each tick.
    form_.sim.showMessage = [this](std::string_view text) {
        ++messagesShown_;
        if (messageHandler_) {
            messageHandler_(text);
        }
    };

    buildControls();
    buildTimers();
    buildActions();
    sync();
}

MainWindow::~MainWindow()
{
    // Nothing may call back into the window while it is taken apart; the
    // canvas goes after the Form.
    form_.sim.showMessage = nullptr;
    picture_.canvas()->setDescriber({});
}

void MainWindow::load()
{
    // Going through runHandler means FormLoad's result reaches the widgets by the same sync as any
    // later handler.
    runHandler([this] { FormLoad(form_); });
}

void MainWindow::buildControls()
{
    const QFont buttonFont = LayoutFont(layout::kButtonStyle);
    for (const layout::ButtonPlace& place : layout::kButtonPlaces) {
        const ButtonId id = place.id;
        auto* b = new QPushButton(this);
        b->setObjectName(ToQString(Control(id).name));
        b->setGeometry(ToQt(place.place));
        b->setFont(buttonFont);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(false);
        b->setStyle(SharedFocusRingStyle());
        // A click that arrives while another handler runs, for instance from the event loop of an
        // open message box, is dropped by runHandler rather than queued.
        connect(b, &QPushButton::clicked, this, [this, id] { runHandler([this, id] { Click(form_, id); }); });
        buttons_[static_cast<std::size_t>(id)] = b;
    }

    const QFont comboFont = LayoutFont(layout::kComboStyle);
    for (const layout::ComboPlace& place : layout::kComboPlaces) {
        const ComboId id = place.id;
        // Whether the box is editable is read from the display model once, here; only an editable
        // box gets a line edit, which the textEdited connection below depends on.
        auto* c = new ChoiceComboBox(Combo(form_.sim.display, id).editable, this);
        c->setObjectName(ToQString(ComboName(id)));
        c->setFont(comboFont);
        QPalette pal = c->palette();
        pal.setColor(QPalette::Base, ToQt(kLightGrey));
        pal.setColor(QPalette::Button, ToQt(kLightGrey));
        c->setPalette(pal);
        c->setGeometry(ToQt(place.place));
        c->setFocusPolicy(Qt::StrongFocus);
        c->setStyle(SharedFocusRingStyle());
        c->setMaxVisibleItems(layout::kComboListRows);
        connect(c, &ChoiceComboBox::chosen, this, [this, id, c](int index) {
            // The entry is copied out before the handler runs; the handler captures it by
            // reference, and runHandler calls the handler before returning, so the string is still
            // alive.
            const std::string entry = c->itemText(index).toStdString();
            runHandler([this, id, &entry] { ChooseEntry(form_, id, entry); });
        });
        if (QLineEdit* edit = c->lineEdit()) {
            // Qt emits textEdited for editing, not for setText, so the text that ShowModel writes
            // during sync is not fed back into the Form as typing.
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                const std::string typed = text.toStdString();
                runHandler([this, id, &typed] { TypeText(form_, id, typed); });
            });
        }
        combos_[static_cast<std::size_t>(id)] = c;
    }
    orderTabStops();
    ExplainControls(*this);
    // The canvas calls this whenever it needs its description, so the text always counts the queue
    // of the current simulation.
    picture_.canvas()->setDescriber([this] { return ToQString(DescribeQueue(CountQueue(form_.sim))); });
}

void MainWindow::orderTabStops()
{
    // Tab visits the controls in this order; the focus starts on the first.
    const std::array<QWidget*, 8> tabOrder{combo(ComboId::SourceCombo),    combo(ComboId::ServiceCombo),
                                           combo(ComboId::ServerCombo),    combo(ComboId::QueueCombo),
                                           button(ButtonId::PauseButton),  combo(ComboId::ArrivalCombo),
                                           combo(ComboId::ServeRateCombo), button(ButtonId::StartButton)};
    // Each control is linked to the one after it: eight controls give seven links, and the last
    // link is from ServeRateCombo to StartButton.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }
    tabOrder.front()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::buildTimers()
{
    timerMove_ = new QTimer(this);
    timerMove_->setObjectName(QStringLiteral("TimerMove"));
    timerCheck_ = new QTimer(this);
    timerCheck_->setObjectName(QStringLiteral("TimerCheck"));
    for (QTimer* t : {timerMove_, timerCheck_}) {
        // Qt::PreciseTimer asks Qt to keep millisecond accuracy, which matters because the move
        // interval sets the pace of the animation.
        t->setTimerType(Qt::PreciseTimer);
        t->setSingleShot(false);
    }
    // The timers are only connected here; syncTimer starts and stops them from the model's Enabled
    // flags.
    connect(timerMove_, &QTimer::timeout, this, [this] { deliverTimerMove(); });
    connect(timerCheck_, &QTimer::timeout, this, [this] { deliverTimerCheck(); });
}

bool MainWindow::runHandler(const std::function<void()>& handler, bool controlsMayChange)
{
    // A modal box opened inside a handler runs a nested event loop, in which timer events and
    // clicks still arrive; each of them returns false here and is lost.
    if (handlerRunning_) {
        return false;
    }
    handlerRunning_ = true;
    handler();
    handlerRunning_ = false;
    // Without a possible control change, only the picture is refreshed: the combos, captions and
    // timers are left untouched.
    if (controlsMayChange) {
        sync();
    } else {
        picture_.show(form_.sim);
    }
    // The announcer is told after every handler that ran, whichever path refreshed the widgets.
    announcer_.shown();
    return true;
}

bool MainWindow::deliverTimerMove()
{
    bool delivered = false;
    // A tick reads the boxes but changes no control: only the picture follows,
    // once for all the ticks of the event.
    runHandler([this, &delivered] { delivered = runMoveTicks(); }, false);
    return delivered;
}

bool MainWindow::runMoveTicks()
{
    // Pacing converts the lecture speed and the model's interval into ticks per event: if it
    // returns 4, one timer event runs up to four simulation ticks.
    const int ticks = Pacing(speed_, form_.sim.display.TimerMove.Interval).ticksPerEvent;
    const std::uint64_t messagesBefore = messagesShown_;
    bool delivered = false;
    // The ticks still owed after a message belong to the time before the box
    // was closed; running them then would make the picture jump. A tick that
    // disabled the move timer ends the event as it ends the timer.
    for (int k = 0; k < ticks && messagesShown_ == messagesBefore; ++k) {
        // Example: with three ticks owed, if the second tick raises a message, the counter has
        // moved when the loop condition is next checked, so the third tick never runs and the
        // result is true.
        if (!DeliverTimerMove(form_)) {
            break;
        }
        delivered = true;
    }
    return delivered;
}

bool MainWindow::deliverTimerCheck()
{
    bool delivered = false;
    // Unlike the move timer, the check may change boxes and buttons, so it takes the full sync
    // that runHandler does by default.
    runHandler([this, &delivered] { delivered = DeliverTimerCheck(form_); });
    return delivered;
}

void MainWindow::showMessageBox(std::string_view text)
{
    QMessageBox box(this);
    box.setText(Translated("Messages", text));
    box.setStandardButtons(QMessageBox::Ok);
    // exec blocks in a nested event loop while the raising handler is still running, which is why
    // runHandler drops events that arrive meanwhile.
    box.exec();
}

void MainWindow::sync()
{
    const DisplayModel& d = form_.sim.display;
    for (const ComboControl& combo : kComboControls) {
        syncCombo(combo.id);
    }
    for (const ButtonControl& control : kButtonControls) {
        QPushButton* b = button(control.id);
        // Translated only when the model's caption changes, which is seldom.
        const std::string& caption = d.*control.caption;
        std::string& shown = buttonCaptions_[static_cast<std::size_t>(control.id)];
        // buttonCaptions_ starts with empty strings, so the first sync sets every button whose
        // model caption is not empty.
        if (caption != shown) {
            shown = caption;
            b->setText(Translated("Controls", caption));
        }
    }
    syncTimers();
    picture_.show(form_.sim);
}

void MainWindow::syncCombo(ComboId id) { ShowModel(*combo(id), Combo(form_.sim.display, id)); }

void MainWindow::syncTimers()
{
    const Timer& move = form_.sim.display.TimerMove;
    // Only the move timer's interval is scaled by the lecture speed; its model interval is passed
    // through Pacing.
    syncTimer(timerMove_, move, Pacing(speed_, move.Interval).timerInterval);
    // The check stays on wall time at every speed: it applies a typed queue
    // length or server count, which the user expects within a second of
    // typing. Slowed with the ticks, a typed value would wait four seconds at
    // a quarter of real time.
    syncTimer(timerCheck_, form_.sim.display.TimerCheck, form_.sim.display.TimerCheck.Interval);
}

void MainWindow::syncTimer(QTimer* timer, const Timer& model, std::int32_t interval)
{
    // Only set when it differs, so the sync that follows every handler leaves an unchanged running
    // timer alone.
    if (timer->interval() != interval) {
        timer->setInterval(interval);
    }
    // With timersAutomatic_ false, both timers are stopped whatever the model's Enabled flag says.
    const bool run = timersAutomatic_ && model.Enabled;
    if (run && !timer->isActive()) {
        timer->start();
    } else if (!run && timer->isActive()) {
        timer->stop();
    }
}

}  // namespace waitline
