/*
 * Gives tools and tests a way to drive a MainWindow through its private members as a friend class:
 * read the Form, deliver timer events by hand, click, type, choose entries, trigger actions and
 * grab the painted client area. Most calls go through the same handlers and actions a user or a
 * timer would reach, so the re-entrancy guard and the sync after each handler still apply.
 * setTimersAutomatic(false) stops the real timers so that events come only from deliverTimerMove
 * and deliverTimerCheck.
 */
#include "ui/window_driver/window_driver.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

#include "picture/layout.h"
#include "ui/analysis_window/analysis_window.h"
#include "ui/common/picture_in_qt.h"
#include "ui/compare_window/compare_window.h"
#include "ui/main_window/choice_combo_box.h"
#include "ui/main_window/main_window.h"

namespace waitline {

Form& WindowDriver::form() { return window_.form_; }

const Form& WindowDriver::form() const { return window_.form_; }

void WindowDriver::sync() { window_.sync(); }

// syncTimers runs at once, so the change takes effect without waiting for the next handler.
void WindowDriver::setTimersAutomatic(bool automatic)
{
    window_.timersAutomatic_ = automatic;
    window_.syncTimers();
}

bool WindowDriver::deliverTimerMove() { return window_.deliverTimerMove(); }

bool WindowDriver::deliverTimerCheck() { return window_.deliverTimerCheck(); }

// click() emits clicked, so the window's handler runs as for a real mouse click.
void WindowDriver::clickButton(ButtonId id) { button(id)->click(); }

bool WindowDriver::typeText(ComboId id, const QString& text)
{
    QLineEdit* edit = combo(id)->lineEdit();
    if (edit == nullptr) {
        return false;
    }
    // The text is selected first, so inserting or deleting replaces the whole contents; an empty
    // text clears the box.
    edit->selectAll();
    if (text.isEmpty()) {
        edit->del();
    } else {
        edit->insert(text);
    }
    return true;
}

bool WindowDriver::chooseEntry(ComboId id, const QString& entry)
{
    ChoiceComboBox* c = combo(id);
    // Only an exact, case-sensitive match counts; a missing entry returns false without touching
    // the box.
    const int index = c->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        return false;
    }
    {
        // Signals are blocked while the index is set, so only the explicit chosen signal below
        // reaches the window, once.
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
    Q_EMIT c->chosen(index);
    return true;
}

void WindowDriver::setMessageHandler(std::function<void(std::string_view)> handler)
{
    window_.messageHandler_ = std::move(handler);
}

bool WindowDriver::handlerRunning() const { return window_.handlerRunning_; }

QImage WindowDriver::grabClientArea()
{
    // The image is converted to RGB32, so every grab has the same pixel format whatever format the
    // widget grab returned.
    return window_.grab(QRect(QPoint(0, 0), ToQt(layout::kClientSize))).toImage().convertToFormat(QImage::Format_RGB32);
}

void WindowDriver::openAnalysis() { window_.action(ActionId::Analysis)->trigger(); }

AnalysisWindow* WindowDriver::analysisWindow() const { return window_.analysis_.get(); }

void WindowDriver::openComparison() { window_.action(ActionId::Compare)->trigger(); }

CompareWindow* WindowDriver::compareWindow() const { return window_.compare_.get(); }

QList<QAction*> WindowDriver::contextMenuActions() { return window_.contextMenu()->actions(); }

HelpWindow* WindowDriver::helpWindow() const { return window_.help_; }

// Triggering the matching action goes the same way as a key or menu choice; a speed with no row
// changes nothing.
void WindowDriver::setSpeed(LectureSpeed speed)
{
    for (const WindowAction& row : kWindowActions) {
        if (row.speed == speed) {
            window_.action(row.id)->trigger();
        }
    }
}

LectureSpeed WindowDriver::speed() const { return window_.speed_; }

bool WindowDriver::stepOnce() { return window_.stepOnce(); }

QPushButton* WindowDriver::button(ButtonId id) const { return window_.button(id); }

ChoiceComboBox* WindowDriver::combo(ComboId id) const { return window_.combo(id); }

Canvas* WindowDriver::canvas() const { return window_.picture_.canvas(); }

QTimer* WindowDriver::timerMove() const { return window_.timerMove_; }

QTimer* WindowDriver::timerCheck() const { return window_.timerCheck_; }

ValueAnnouncer& WindowDriver::announcer() const { return window_.announcer_; }

}  // namespace waitline
