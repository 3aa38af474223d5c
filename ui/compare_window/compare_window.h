#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "control/comparison_controller.h"
#include "control/form.h"
#include "control/lecture_speed.h"
#include "ui/main_window/queue_picture.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace waitline {

class Canvas;
class ChoiceComboBox;
class CompareTable;

// A second window beside the demo: queue A at the main window's settings and
// queue B at its own, fed the same packets, their pictures side by side at
// the scale that fits the screen, B's boxes under B's picture, one Go/Stop,
// one Pause and the lecture speed for both, the presets, and under it all the
// table of A against B. The ComparisonController does the work; the window
// only shows it and forwards what the user does. Its timers run only while it
// is shown.
class CompareWindow : public QWidget {
    Q_OBJECT
public:
    // A follows `main`, the main window's Form, which must outlive the window.
    explicit CompareWindow(const Form& main, QWidget* parent = nullptr);
    ~CompareWindow() override;
    CompareWindow(const CompareWindow&) = delete;
    CompareWindow& operator=(const CompareWindow&) = delete;

    // The lecture speed of both queues, the program's own.
    void setSpeed(LectureSpeed speed);

    // With false, the timers never run and the events come from the caller:
    // tests drive the window tick by tick.
    void setTimersAutomatic(bool automatic);
    // One event of each timer, as the timers deliver them.
    void deliverMove();
    void deliverCheck();

    const ComparisonController& controller() const { return controller_; }
    const CompareTable& table() const { return *table_; }
    Canvas* picture(QueueSide side) const;
    ChoiceComboBox* boxOfB(ComboId id) const { return boxesB_[static_cast<std::size_t>(id)]; }
    QPushButton* presetButton(PresetId id) const { return presets_[static_cast<std::size_t>(id)]; }
    QPushButton* goButton() const { return go_; }
    QPushButton* pauseButton() const { return pause_; }

Q_SIGNALS:
    // A preset was chosen: the main window should take A's settings.
    void settingsChosen(const waitline::Settings& settings);
    // The speed box was changed: the program's speed should follow.
    void speedChosen(waitline::LectureSpeed speed);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildWidgets(double scale);
    QWidget* buildPicture(QueueSide side, double scale);
    QWidget* buildBoxesOfB();
    QWidget* buildControls();
    void choosePreset(PresetId id);
    // Shows the controller: pictures, boxes, buttons, settings lines, and
    // with `table` the table too.
    void sync(bool table);
    void syncTimers();

    const Form& main_;
    ComparisonController controller_;
    std::unique_ptr<QueuePicture> pictureA_;
    std::unique_ptr<QueuePicture> pictureB_;
    std::array<QLabel*, 2> settingsLines_{};
    std::array<ChoiceComboBox*, kComboControls.size()> boxesB_{};
    std::array<QPushButton*, kComparisonPresets.size()> presets_{};
    QPushButton* go_ = nullptr;
    QPushButton* pause_ = nullptr;
    QComboBox* speedBox_ = nullptr;
    CompareTable* table_ = nullptr;
    QTimer* moveTimer_ = nullptr;
    QTimer* checkTimer_ = nullptr;
    bool timersAutomatic_ = true;
};

// The scale at which the two pictures and what lies around them fit a screen
// of this size, at most 1.
double PictureScaleFor(QSize screen);

}  // namespace waitline
