// The main window's actions, made from the table of actions: the right-click
// menu, the application-wide keys and what each does, the lecture speeds and
// the single tick among them.
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>

#include "ui/analysis_window/analysis_window.h"
#include "ui/common/text.h"
#include "ui/compare_window/compare_window.h"
#include "ui/help_and_about/about_box.h"
#include "ui/help_and_about/help_window.h"
#include "ui/main_window/main_window.h"

#include "control/apply_settings.h"

namespace waitline {

void MainWindow::buildActions()
{
    // Checking one speed action unchecks the others, so exactly one speed shows as checked.
    auto* speeds = new QActionGroup(this);
    speeds->setExclusive(true);
    for (const WindowAction& row : kWindowActions) {
        // The text is translated once, when the action is built; a later language change does not
        // reach it.
        auto* action = new QAction(Translated("Actions", row.text), this);
        action->setObjectName(ToQString(row.name));
        QList<QKeySequence> keys;
        for (const std::string_view key : row.keys) {
            // Empty key strings are skipped, so a row may leave key slots unused.
            if (!key.empty()) {
                keys << QKeySequence(ToQString(key), QKeySequence::PortableText);
            }
        }
        action->setShortcuts(keys);
        // ApplicationShortcut lets the keys work while another of the program's windows, such as
        // the analysis window, has focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
        // Only rows with a speed become checkable; the row that matches the current speed starts
        // checked.
        if (row.speed) {
            action->setCheckable(true);
            action->setChecked(*row.speed == speed_);
            speeds->addAction(action);
        }
        // The row's run function is copied into the lambda, so the connection does not depend on
        // the table row staying at its address.
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        actions_[static_cast<std::size_t>(row.id)] = action;
    }
    // The picture takes no right click itself, so a right click on it reaches
    // the window.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu()->popup(mapToGlobal(at)); });
}

QMenu* MainWindow::contextMenu()
{
    if (contextMenu_ != nullptr) {
        return contextMenu_;
    }
    contextMenu_ = new QMenu(this);
    QMenu* speedMenu = nullptr;
    for (const WindowAction& row : kWindowActions) {
        QMenu* into = contextMenu_;
        // The speed submenu is made when the first speed row is met; a separator requested by that
        // row goes into the main menu, before the submenu, while later separators go inside it.
        if (row.place == ActionPlace::SpeedMenu) {
            if (speedMenu == nullptr) {
                if (row.separatorBefore) {
                    contextMenu_->addSeparator();
                }
                speedMenu = contextMenu_->addMenu(Translated("Actions", kSpeedMenuText));
            } else if (row.separatorBefore) {
                speedMenu->addSeparator();
            }
            into = speedMenu;
        } else if (row.separatorBefore) {
            contextMenu_->addSeparator();
        }
        // The same QAction objects serve the menu and the keys, so checked and enabled states are
        // shared between them.
        into->addAction(action(row.id));
    }
    const auto enableWhilePaused = [this](bool paused) {
        for (const WindowAction& row : kWindowActions) {
            if (row.onlyWhilePaused) {
                action(row.id)->setEnabled(paused);
            }
        }
    };
    // Just before the menu opens, the actions marked only-while-paused are enabled to match
    // whether the Form is paused.
    connect(contextMenu_, &QMenu::aboutToShow, this, [this, enableWhilePaused] { enableWhilePaused(IsPaused(form_)); });
    // Re-enabled when the menu closes, so their keys work again whatever the pause state; the
    // handlers reached through them decide for themselves.
    connect(contextMenu_, &QMenu::aboutToHide, this, [enableWhilePaused] { enableWhilePaused(true); });
    return contextMenu_;
}

void MainWindow::showAnalysis()
{
    if (!analysis_) {
        // The analysis window takes the Form by reference; the unique_ptr member is destroyed
        // before form_.
        analysis_ = std::make_unique<AnalysisWindow>(form_, this);
        connect(analysis_.get(), &AnalysisWindow::settingsChosen, this,
                [this](const Settings& settings) { takeSettings(settings); });
    }
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
}

void MainWindow::showComparison()
{
    if (!compare_) {
        compare_ = std::make_unique<CompareWindow>(form_, this);
        // A new comparison window starts at the current speed; setSpeed keeps it in step
        // afterwards.
        compare_->setSpeed(speed_);
        connect(compare_.get(), &CompareWindow::settingsChosen, this,
                [this](const Settings& settings) { takeSettings(settings); });
        // A speed chosen in the comparison window comes back through setSpeed, which sets it on
        // the comparison window again.
        connect(compare_.get(), &CompareWindow::speedChosen, this, [this](LectureSpeed speed) { setSpeed(speed); });
    }
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
}

void MainWindow::showHelp()
{
    if (help_ == nullptr) {
        // Parented to the window, so Qt deletes it with the window; later calls reuse it.
        help_ = new HelpWindow(this);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

// open shows the box without blocking, unlike exec, so no nested event loop runs inside this
// action.
void MainWindow::showAbout() { MakeAboutBox(this)->open(); }

void MainWindow::setSpeed(LectureSpeed speed)
{
    speed_ = speed;
    for (const WindowAction& row : kWindowActions) {
        // Rows without a speed never match, so only the one speed action is checked; the action
        // group unchecks the rest.
        if (row.speed == speed) {
            action(row.id)->setChecked(true);
        }
    }
    // At the fastest or slowest entry of kLectureSpeeds the matching step action is disabled, so
    // it cannot move past the end.
    action(ActionId::Faster)->setEnabled(speed != kLectureSpeeds.back());
    action(ActionId::Slower)->setEnabled(speed != kLectureSpeeds.front());
    // The picture stays as it is at every speed; the title bar, which a class
    // sees on the projector, tells that the clock is not running in real time.
    setWindowTitle(WindowTitle(speed == LectureSpeed::RealTime ? QString() : Translated("Actions", SpeedName(speed))));
    // Only the move timer's interval depends on the speed; syncTimers recomputes it at once.
    syncTimers();
    // One lecture speed for the program: the comparison follows it.
    if (compare_) {
        compare_->setSpeed(speed);
    }
}

bool MainWindow::stepOnce()
{
    bool stepped = false;
    // Passed false like a move timer event: the tick changes only the picture, not the controls.
    runHandler([this, &stepped] { stepped = StepOneTick(form_); }, false);
    return stepped;
}

bool MainWindow::takeSettings(const Settings& settings)
{
    // Stopped first, so that the new settings wait for Go.
    bool applied = false;
    const bool ran = runHandler([this, &settings, &applied] {
        if (form_.sim.Running) {
            // Clicking Start while the simulation runs goes through the same Form handler as the
            // user's click, so the stop is carried out as a user stop would be.
            Click(form_, ButtonId::StartButton);
        }
        applied = ApplySettings(form_, settings);
    });
    // False both when another handler was running and when ApplySettings refused a setting.
    return ran && applied;
}

}  // namespace waitline
