/*
 * Runs the comparison window. The constructor loads the main window's settings into the
 * ComparisonController, builds the controls, two scaled queue pictures, B's boxes and the table,
 * and then wires two Qt timers. User actions and timer ticks call the controller and then sync,
 * which copies its state into captions, boxes, settings lines, pictures and, when asked, the
 * table, and finishes with syncTimers. The timers mirror queue A's move and check timers and run
 * only while timers are automatic and the window is visible. Presets and speed changes go back to
 * the main window as signals.
 */
#include "ui/compare_window/compare_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <string>

#include "control/window_actions.h"
#include "picture/queue_words.h"
#include "statistics/queue_theory.h"
#include "ui/common/picture_in_qt.h"
#include "ui/common/text.h"
#include "ui/compare_window/compare_table.h"
#include "ui/main_window/canvas.h"
#include "ui/main_window/choice_combo_box.h"

namespace waitline {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CompareWindow", text); }

// Around the pictures: margins, B's boxes, the buttons and the table, in
// pixels of the screen.
constexpr int kBesidePictures = 60;
constexpr int kAroundPictures = 470;

// Rates are shown with up to four significant digits and the load with two decimals. sync compares
// this text with the label's, so the line is rebuilt on every sync but set only when it changes.
QString SettingsLine(QueueSide side, const Settings& settings)
{
    const QString who = side == QueueSide::A ? Tr("Queue A, at the main window's settings") : Tr("Queue B");
    return QStringLiteral("%1: %2, \u03bb %3, \u03bc %4, %5 %6")
        .arg(who, ToQString(KendallNotation(settings)), QString::number(settings.arrivalRate, 'g', 4),
             QString::number(settings.serviceRate, 'g', 4), Tr("load"), QString::number(OfferedLoad(settings), 'f', 2));
}

}  // namespace

// For a 1280 by 800 screen and an 800 by 500 picture: wide = 1220 / 1600 ≈ 0.76 and high = 330 /
// 500 = 0.66, so the scale is 0.66 and both pictures fit side by side.
double PictureScaleFor(QSize screen)
{
    const picture::Size picture = layout::kClientSize;
    const double wide = static_cast<double>(screen.width() - kBesidePictures) / (2.0 * picture.width);
    const double high = static_cast<double>(screen.height() - kAroundPictures) / picture.height;
    // The clamp keeps a tiny or negative free area from giving a scale below 0.25, and a large
    // screen never enlarges the pictures past their layout size.
    return std::clamp(std::min(wide, high), 0.25, 1.0);
}

CompareWindow::CompareWindow(const Form& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), controller_(SeededRandom::seedFromClock())
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(WindowTitle(Tr("Compare")));
    // This must come before buildWidgets, because buildBoxesOfB reads B's combo models from the
    // controller to decide which boxes are editable.
    controller_.load(SettingsInUse(main_.sim));
    // Falls back to the primary screen, and then to the layout's own size. With the layout's size,
    // wide = (w − 60) / 2w stays under 0.5, so the scale lies between 0.25 and 0.5.
    const QScreen* screen =
        parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    buildWidgets(PictureScaleFor(screen != nullptr ? screen->availableSize() : ToQt(layout::kClientSize)));

    moveTimer_ = new QTimer(this);
    checkTimer_ = new QTimer(this);
    // Both timers are children of the window and are deleted with it. PreciseTimer asks Qt to keep
    // their intervals as exact as it can.
    for (QTimer* t : {moveTimer_, checkTimer_}) {
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(moveTimer_, &QTimer::timeout, this, [this] { deliverMove(); });
    connect(checkTimer_, &QTimer::timeout, this, [this] { deliverCheck(); });
    // A window still being constructed is not visible, so this sync fills the table while
    // syncTimers leaves both timers stopped.
    sync(true);
}

// The describers capture this and read controller_. The canvases sit inside child widgets that Qt
// deletes only after the members are gone, so the describers are cleared first.
CompareWindow::~CompareWindow()
{
    for (Canvas* canvas : {picture(QueueSide::A), picture(QueueSide::B)}) {
        canvas->setDescriber({});
    }
}

Canvas* CompareWindow::picture(QueueSide side) const
{
    return (side == QueueSide::A ? pictureA_ : pictureB_)->canvas();
}

// Each side gets a column holding its settings line, its picture and, for B only, B's boxes. The
// stretch keeps A's shorter column aligned to the top.
void CompareWindow::buildWidgets(double scale)
{
    auto* pictures = new QHBoxLayout;
    for (const QueueSide side : {QueueSide::A, QueueSide::B}) {
        auto* column = new QVBoxLayout;
        auto* line = new QLabel(this);
        // Indexing by the side's value assumes A and B are 0 and 1, matching the two-element
        // array.
        settingsLines_[static_cast<std::size_t>(side)] = line;
        column->addWidget(line);
        column->addWidget(buildPicture(side, scale));
        if (side == QueueSide::B) {
            column->addWidget(buildBoxesOfB());
        }
        column->addStretch();
        pictures->addLayout(column);
    }
    table_ = new CompareTable(this);
    // Every row shown, never a scroll bar.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() + table_->verticalHeader()->length() +
                             2 * table_->frameWidth());
    // The paired interval is narrow enough to show where the demo departs
    // from the textbook, and a student who sees it miss should know why.
    auto* stepNote = new QLabel(Tr("The interval of B \u2212 A is narrow enough to show the demo's %1 ms steps: "
                                   "arrivals and services take whole steps, a little longer than drawn, so the "
                                   "demo's long-run difference can lie a little outside the textbook's.")
                                    .arg(kTickMs),
                                this);
    stepNote->setObjectName(QStringLiteral("tickStepNote"));
    stepNote->setWordWrap(true);
    // Giving the layout this as parent makes it the window's layout, stacking the controls,
    // pictures, table and note from top to bottom.
    auto* all = new QVBoxLayout(this);
    all->addWidget(buildControls());
    all->addLayout(pictures);
    all->addWidget(table_);
    all->addWidget(stepNote);
}

// The holder takes the scaled size while the canvas keeps painting the layout's coordinates
// through setScale. For example, an 800-wide layout at 0.66 gives qRound(528.0) = 528 pixels.
QWidget* CompareWindow::buildPicture(QueueSide side, double scale)
{
    auto* holder = new QWidget(this);
    // picture refers to pictureA_ or pictureB_ itself, so make_unique fills the member.
    auto& picture = side == QueueSide::A ? pictureA_ : pictureB_;
    picture = std::make_unique<QueuePicture>(*holder);
    Canvas* canvas = picture->canvas();
    const QSize size(qRound(layout::kClientSize.width * scale), qRound(layout::kClientSize.height * scale));
    canvas->setScale(scale);
    canvas->setGeometry(QRect(QPoint(0, 0), size));
    holder->setFixedSize(size);
    canvas->setObjectName(side == QueueSide::A ? QStringLiteral("pictureA") : QStringLiteral("pictureB"));
    canvas->setAccessibleName(side == QueueSide::A ? Tr("Queue A") : Tr("Queue B"));
    // Worked out only when a screen reader asks, from the queue's current sim, so the description
    // always matches the picture.
    canvas->setDescriber([this, side] { return ToQString(DescribeQueue(CountQueue(controller_.queue(side).sim))); });
    return holder;
}

// Places two caption and box pairs per grid row: k = 0 fills row 0, columns 0 and 1; k = 1 fills
// row 0, columns 2 and 3; k = 2 starts row 1.
QWidget* CompareWindow::buildBoxesOfB()
{
    auto* boxes = new QWidget(this);
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    int k = 0;
    for (const BoxOfB& row : kBoxesOfB) {
        const ComboId id = row.box;
        auto* caption = new QLabel(Translated("Settings", RowOf(row.setting).caption), boxes);
        // Whether a box is editable is fixed here, from B's model at build time.
        auto* box = new ChoiceComboBox(Combo(controller_.queue(QueueSide::B).sim.display, id).editable, boxes);
        box->setObjectName(QStringLiteral("B") + ToQString(ComboName(id)));
        box->setAccessibleName(caption->text());
        caption->setBuddy(box);
        // chosen fires only for choices from the list. The choice goes to the controller as its
        // item text, and sync(false) redraws everything but the table.
        connect(box, &ChoiceComboBox::chosen, this, [this, id, box](int index) {
            controller_.chooseB(id, box->itemText(index).toStdString());
            sync(false);
        });
        // Each edit reaches the controller without a sync; the box is redrawn at the next sync.
        if (QLineEdit* edit = box->lineEdit()) {
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { controller_.typeB(id, text.toStdString()); });
        }
        // Only the ids in kBoxesOfB get a box; boxOfB returns null for the others.
        boxesB_[static_cast<std::size_t>(id)] = box;
        grid->addWidget(caption, k / 2, 2 * (k % 2));
        grid->addWidget(box, k / 2, 2 * (k % 2) + 1);
        ++k;
    }
    return boxes;
}

QWidget* CompareWindow::buildControls()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    go_ = new QPushButton(bar);
    go_->setObjectName(QStringLiteral("CompareStartButton"));
    // Go/Stop refreshes the table too, while Pause redraws only the rest.
    connect(go_, &QPushButton::clicked, this, [this] {
        controller_.goOrStop();
        sync(true);
    });
    pause_ = new QPushButton(bar);
    pause_->setObjectName(QStringLiteral("ComparePauseButton"));
    connect(pause_, &QPushButton::clicked, this, [this] {
        controller_.pauseOrContinue();
        sync(false);
    });
    speedBox_ = new QComboBox(bar);
    speedBox_->setObjectName(QStringLiteral("CompareSpeed"));
    speedBox_->setAccessibleName(Translated("Actions", kSpeedMenuText));
    for (const LectureSpeed speed : kLectureSpeeds) {
        speedBox_->addItem(Translated("Actions", SpeedName(speed)));
    }
    // activated fires only when the user chooses, so setSpeed's setCurrentIndex does not echo back
    // as speedChosen. The box's index matches kLectureSpeeds because the items are added in that
    // order.
    speedBox_->setCurrentIndex(static_cast<int>(SpeedIndex(controller_.speed())));
    connect(speedBox_, &QComboBox::activated, this,
            [this](int index) { Q_EMIT speedChosen(kLectureSpeeds[static_cast<std::size_t>(index)]); });
    auto* speedCaption = new QLabel(Translated("Actions", kSpeedMenuText), bar);
    speedCaption->setBuddy(speedBox_);
    const std::array<QWidget*, 4> first{go_, pause_, speedCaption, speedBox_};
    for (QWidget* w : first) {
        row->addWidget(w);
    }
    row->addSpacing(24);
    row->addWidget(new QLabel(Tr("Presets:"), bar));
    for (const ComparisonPreset& preset : kComparisonPresets) {
        auto* button = new QPushButton(Translated("Compare", preset.caption), bar);
        button->setObjectName(ToQString(preset.name));
        button->setToolTip(ToolTipText(Translated("Compare", preset.meaning)));
        button->setAccessibleDescription(Translated("Compare", preset.meaning));
        connect(button, &QPushButton::clicked, this, [this, id = preset.id] { choosePreset(id); });
        presets_[static_cast<std::size_t>(preset.id)] = button;
        row->addWidget(button);
    }
    row->addStretch();
    return bar;
}

// applyPreset returns A's settings for the preset. They are emitted for the main window to take,
// and A follows them at the next check through followA.
void CompareWindow::choosePreset(PresetId id)
{
    const Settings a = controller_.applyPreset(id, SettingsInUse(main_.sim));
    Q_EMIT settingsChosen(a);
    sync(true);
}

// The speed can change the pacing, so syncTimers resets the move timer's interval.
void CompareWindow::setSpeed(LectureSpeed speed)
{
    controller_.setSpeed(speed);
    speedBox_->setCurrentIndex(static_cast<int>(SpeedIndex(speed)));
    syncTimers();
}

void CompareWindow::setTimersAutomatic(bool automatic)
{
    timersAutomatic_ = automatic;
    syncTimers();
}

// Only the pictures are redrawn, and only when the controller reports a move; the table waits for
// the next check.
void CompareWindow::deliverMove()
{
    if (controller_.moveEvent()) {
        pictureA_->show(controller_.queue(QueueSide::A).sim);
        pictureB_->show(controller_.queue(QueueSide::B).sim);
    }
}

// A first takes up any change to the main window's settings, so the check and the table rows use
// them.
void CompareWindow::deliverCheck()
{
    controller_.followA(SettingsInUse(main_.sim));
    controller_.checkEvent();
    sync(true);
}

void CompareWindow::sync(bool table)
{
    go_->setText(Translated("Controls", controller_.goCaption()));
    pause_->setText(Translated("Controls", controller_.pauseCaption()));
    const Form& b = controller_.queue(QueueSide::B);
    for (const BoxOfB& row : kBoxesOfB) {
        ShowModel(*boxOfB(row.box), Combo(b.sim.display, row.box));
    }
    for (const QueueSide side : {QueueSide::A, QueueSide::B}) {
        const QString line = SettingsLine(side, SettingsInUse(controller_.queue(side).sim));
        QLabel* label = settingsLines_[static_cast<std::size_t>(side)];
        // Setting only a changed text spares the label a repaint on every tick.
        if (label->text() != line) {
            label->setText(line);
        }
    }
    pictureA_->show(controller_.queue(QueueSide::A).sim);
    pictureB_->show(b.sim);
    if (table) {
        table_->showRows(controller_.rows());
    }
    syncTimers();
}

// Both timers follow queue A's display timers: the move interval comes from the controller's
// pacing and the check interval from the model.
void CompareWindow::syncTimers()
{
    const Timer& move = controller_.queue(QueueSide::A).sim.display.TimerMove;
    const Timer& check = controller_.queue(QueueSide::A).sim.display.TimerCheck;
    const bool shown = isVisible();
    const auto follow = [shown, this](QTimer* timer, const Timer& model, int interval) {
        // QTimer restarts its countdown on setInterval or start while active, so both are called
        // only on change. Otherwise every sync would push the next tick back.
        if (timer->interval() != interval) {
            timer->setInterval(interval);
        }
        const bool run = timersAutomatic_ && shown && model.Enabled;
        if (run != timer->isActive()) {
            run ? timer->start() : timer->stop();
        }
    };
    follow(moveTimer_, move, controller_.pacing().timerInterval);
    follow(checkTimer_, check, check.Interval);
}

void CompareWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Now visible, so the sync also starts any enabled timers.
    sync(true);
}

void CompareWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // isVisible is now false, so syncTimers stops both timers.
    syncTimers();
}

}  // namespace waitline
