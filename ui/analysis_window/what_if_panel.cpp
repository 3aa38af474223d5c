/*
 * Runs a sweep of one of the main window's settings and shows it. The boxes give the range and the
 * run length; run() starts the sweep on a std::async task, and the panel's timer calls poll()
 * every kPollMs to move the progress bar and take the results once the future is ready. A finished
 * sweep is copied from the running* fields into the last-finished fields and plotted. The plot,
 * the marker and the exports read only those last-finished fields, so a cancelled or failed run
 * leaves the previous results in place. Clicking a point emits settingsChosen with the base
 * settings moved to that point's value.
 */
#include "ui/analysis_window/what_if_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "engine/setting_table.h"
#include "runs/run_csv.h"
#include "runs/usable_cores.h"
#include "statistics/measures.h"
#include "ui/analysis_window/analysis_export.h"
#include "ui/analysis_window/what_if_plot.h"
#include "ui/common/text.h"
#include "ui/common/whole_file.h"

namespace waitline {

namespace {

using batch::SweptSetting;

// The poll timer's period: the progress bar moves about ten times a second while a sweep runs.
constexpr int kPollMs = 100;

// A swept setting's caption in the table of the settings, as the axis and the
// list name it.
QString SettingName(SweptSetting setting) { return Translated("Settings", RowOf(batch::SettingOf(setting)).caption); }

// "1 point" is its own string, so that a translation can use a different singular form.
QString PointCount(std::size_t count)
{
    return count == 1 ? QCoreApplication::translate("WhatIf", "1 point")
                      : QCoreApplication::translate("WhatIf", "%1 points").arg(count);
}

// The demo keeps its pace beside a sweep: the workers leave it a processor
// where there are two or more, and run at the lowest priority.
batch::Workers SweepWorkers()
{
    // With one usable core the sweep still gets one worker: max(1, 2) - 1 = 1. With 8 cores it
    // gets 7.
    const unsigned cores = batch::UsableCores();
    return {std::max(cores, 2U) - 1, true};
}

// Every number box reads '.' as the decimal point, whatever the user's
// locale: under a German one, "0.5" would otherwise be read as 5.
void ReadNumbersAlike(QAbstractSpinBox* box)
{
    // The C locale shows no thousands separators, and RejectGroupSeparator makes a typed "1,000"
    // invalid, so no comma is ever taken as part of a number.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    box->setLocale(numbers);
}

// With keyboard tracking off, the value changes only when the typed text is committed (Enter, or
// leaving the box), not at each keystroke.
QDoubleSpinBox* NewRangeBox(const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setKeyboardTracking(false);
    ReadNumbersAlike(box);
    return box;
}

}  // namespace

// The widgets exist before offerRange fills the boxes from the main window's settings. The timer
// is made here but only starts in run().
WhatIfPanel::WhatIfPanel(const Form& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("whatIfPanel"));
    buildWidgets();
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(kPollMs);
    connect(pollTimer_, &QTimer::timeout, this, &WhatIfPanel::poll);
    offerRange();
}

WhatIfPanel::~WhatIfPanel()
{
    // The workers read the panel's points: they stop before it goes.
    if (watch_) {
        watch_->cancelled = true;
    }
    // A future that was never started, or that poll has already taken with get(), is not valid, so
    // the wait is skipped. Otherwise this blocks until the workers notice the cancel and return.
    if (sweep_.valid()) {
        sweep_.wait();
    }
}

void WhatIfPanel::buildWidgets()
{
    settingBox_ = new QComboBox(this);
    settingBox_->setObjectName(QStringLiteral("sweptSetting"));
    // The items follow kSweptSettings in order, so chosenSetting can map the combo index straight
    // back to the setting.
    for (const SweptSetting setting : batch::kSweptSettings) {
        settingBox_->addItem(SettingName(setting));
    }
    fromBox_ = NewRangeBox(QStringLiteral("sweepFrom"), this);
    toBox_ = NewRangeBox(QStringLiteral("sweepTo"), this);
    stepBox_ = NewRangeBox(QStringLiteral("sweepStep"), this);
    secondsBox_ = new QSpinBox(this);
    secondsBox_->setObjectName(QStringLiteral("sweepSeconds"));
    // Only whole seconds within the what-if limits; the box starts at the main window's default
    // run length.
    secondsBox_->setRange(static_cast<int>(batch::kLeastWhatIfSeconds), static_cast<int>(batch::kMostWhatIfSeconds));
    secondsBox_->setValue(static_cast<int>(DefaultOf(SettingId::Seconds)));
    ReadNumbersAlike(secondsBox_);
    replicationsBox_ = new QSpinBox(this);
    replicationsBox_->setObjectName(QStringLiteral("sweepReplications"));
    replicationsBox_->setRange(1, batch::kMostWhatIfReplications);
    replicationsBox_->setValue(batch::kWhatIfReplications);
    ReadNumbersAlike(replicationsBox_);
    measureBox_ = new QComboBox(this);
    measureBox_->setObjectName(QStringLiteral("sweepMeasure"));
    // The items follow kMeasures in order, so showResults can use the index directly.
    for (const Measure& m : kMeasures) {
        measureBox_->addItem(ToQString(m.symbol) + QStringLiteral("  ") + Translated("Measures", m.name));
    }
    runButton_ = new QPushButton(tr("Run"), this);
    runButton_->setObjectName(QStringLiteral("sweepRun"));
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("sweepCancel"));
    // Cancel is live only while a sweep runs, and Export only once a sweep has finished.
    cancelButton_->setEnabled(false);
    exportButton_ = new QPushButton(tr("Export\u2026"), this);
    exportButton_->setObjectName(QStringLiteral("sweepExport"));
    exportButton_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("sweepProgress"));
    // A scale of 0 to 1000 shows progress to a tenth of a percent.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("sweepStatus"));
    status_->setWordWrap(true);
    plot_ = new WhatIfPlot(this);

    auto* range = new QHBoxLayout;
    range->addWidget(settingBox_, 1);
    // Each caption is the buddy of its box, so a click on it or its mnemonic moves focus to that
    // box.
    for (auto [label, box] : {std::pair{tr("from"), fromBox_}, {tr("to"), toBox_}, {tr("step"), stepBox_}}) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(box);
        range->addWidget(caption);
        range->addWidget(box);
    }
    auto* form = new QFormLayout;
    form->addRow(tr("Sweep"), range);
    auto* length = new QHBoxLayout;
    length->addWidget(secondsBox_);
    length->addWidget(new QLabel(tr("simulated seconds per point, with"), this));
    length->addWidget(replicationsBox_);
    length->addWidget(new QLabel(tr("replications, the same seeds at every point"), this));
    length->addStretch(1);
    form->addRow(tr("Run"), length);
    form->addRow(tr("Plot"), measureBox_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(exportButton_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
    column->addWidget(status_);
    column->addWidget(plot_, 1);

    // Choosing another setting overwrites the typed range with a new one. Choosing another measure
    // only redraws from the stored summaries, without running again.
    connect(settingBox_, &QComboBox::currentIndexChanged, this, &WhatIfPanel::offerRange);
    connect(measureBox_, &QComboBox::currentIndexChanged, this, &WhatIfPanel::showResults);
    connect(runButton_, &QPushButton::clicked, this, &WhatIfPanel::run);
    connect(cancelButton_, &QPushButton::clicked, this, &WhatIfPanel::cancel);
    connect(exportButton_, &QPushButton::clicked, this, &WhatIfPanel::chooseExportFile);
    // The plot's index counts into points_, because showResults builds the plotted points in the
    // same order. The settings come from base_ (the last finished sweep), not from the main
    // window's current settings.
    connect(plot_, &WhatIfPlot::pointClicked, this, [this](int index) {
        const batch::SweepPoint& point = points_.at(static_cast<std::size_t>(index));
        const Settings chosen = batch::SettingsAt(base_, setting_, point.at.front());
        Q_EMIT settingsChosen(chosen);
        // The main window may refuse, or be busy: the status says what it took.
        status_->setText(SettingsInUse(form_.sim) == chosen
                             ? tr("The main window is set to this point, ready for Go.")
                             : tr("The main window could not be set to this point; its boxes show what it has."));
    });
}

SweptSetting WhatIfPanel::chosenSetting() const
{
    // The index clamp maps -1 (nothing chosen) to the first setting.
    return batch::kSweptSettings.at(static_cast<std::size_t>(std::max(settingBox_->currentIndex(), 0)));
}

batch::SweepRange WhatIfPanel::chosenRange() const { return {fromBox_->value(), toBox_->value(), stepBox_->value()}; }

// The range boxes are given decimals and limits before their values, because a spin box rounds and
// clamps whatever it is set to. Setting 0.5 into a box still at 0 decimals would round it.
void WhatIfPanel::offerRange()
{
    const SweptSetting setting = chosenSetting();
    const batch::SettingLimits limits = batch::LimitsOf(setting);
    // A rate is typed to the thousandth, a count whole.
    const int decimals = limits.whole ? 0 : 3;
    // For a rate the lowest offered value is 0.001, whatever limits.lowest says.
    const double lowest = limits.whole ? limits.lowest : 0.001;
    // Kept so that showEvent can tell whether the main window's settings changed since this range
    // was offered.
    offeredFor_ = SettingsInUse(form_.sim);
    // The length of 1 second and 1 replication only fills the base; FirstRange reads the settings
    // from it.
    const batch::SweepRange offered = batch::FirstRange(batch::WhatIfBase(offeredFor_, 1, 1), setting);
    for (QDoubleSpinBox* box : {fromBox_, toBox_}) {
        box->setDecimals(decimals);
        box->setRange(lowest, limits.highest);
    }
    stepBox_->setDecimals(decimals);
    stepBox_->setRange(limits.whole ? 1.0 : 0.001, limits.highest);
    fromBox_->setValue(offered.from);
    toBox_->setValue(offered.to);
    stepBox_->setValue(offered.step);
}

void WhatIfPanel::showEvent(QShowEvent* event)
{
    // The range is offered again only on a change, so a range the user typed survives hiding and
    // showing the panel.
    if (!(SettingsInUse(form_.sim) == offeredFor_)) {
        offerRange();
    }
    QWidget::showEvent(event);
}

bool WhatIfPanel::run()
{
    if (running()) {
        return false;
    }
    const SweptSetting setting = chosenSetting();
    batch::RunSettings base =
        batch::WhatIfBase(SettingsInUse(form_.sim), secondsBox_->value(), replicationsBox_->value());
    // The range is checked against the whole base, so a problem can depend on the other settings
    // as well as the range.
    const std::string problem = batch::RangeProblem(base, setting, chosenRange());
    if (!problem.empty()) {
        status_->setText(QString::fromStdString(problem));
        return false;
    }
    const batch::SweepRange range = chosenRange();
    const std::vector<batch::SweepAxis> axes{{setting, batch::SweepValues(range.from, range.to, range.step)}};
    runningBase_ = base;
    runningSetting_ = setting;
    // The running* fields hold this sweep apart from the last finished one, which stays shown
    // until this one succeeds.
    runningPoints_ = batch::GridPoints(runningBase_, axes);
    // The total simulated seconds that progress is measured against. For example, 60 s × 10
    // replications × 11 points = 6600.
    secondsToRun_ = static_cast<double>(runningBase_.seconds) * runningBase_.replications *
                    static_cast<double>(runningPoints_.size());
    // The task gets its own copy of the points and a raw pointer to the watch. watch_ is reset
    // only after the future is ready, and the destructor waits, so the pointer stays valid for as
    // long as the task runs.
    watch_ = std::make_unique<batch::RunWatch>();
    sweep_ = std::async(std::launch::async, [points = runningPoints_, watch = watch_.get()] {
        return batch::RunSweep(points, SweepWorkers(), watch);
    });
    runButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    progress_->setValue(0);
    status_->setText(tr("Running %1\u2026").arg(PointCount(runningPoints_.size())));
    pollTimer_->start();
    return true;
}

void WhatIfPanel::cancel()
{
    // This only raises the flag; poll sees the task end and shows "Cancelled.".
    if (watch_) {
        watch_->cancelled = true;
    }
}

void WhatIfPanel::poll()
{
    if (!running()) {
        return;
    }
    const auto done = static_cast<double>(watch_->secondsDone.load());
    // For example, 3300 of 6600 seconds done gives 500 of 1000. The min holds the bar at full if
    // the count overshoots.
    progress_->setValue(static_cast<int>(progress_->maximum() * std::min(done / secondsToRun_, 1.0)));
    // A zero wait checks the future without blocking the GUI thread.
    if (sweep_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // get() leaves the future invalid, so running() is false from here on. An empty result means
    // the sweep was cancelled.
    std::optional<std::vector<batch::Summary>> summaries = sweep_.get();
    watch_.reset();
    if (!summaries) {
        progress_->setValue(0);
        finish(tr("Cancelled."));
        return;
    }
    // Only a complete sweep replaces the last finished one.
    base_ = runningBase_;
    setting_ = runningSetting_;
    points_ = std::move(runningPoints_);
    summaries_ = std::move(*summaries);
    progress_->setValue(progress_->maximum());
    exportButton_->setEnabled(true);
    markerShown_.reset();
    showResults();
    finish(tr("Done. Click a point to set the main window to it."));
}

void WhatIfPanel::finish(const QString& status)
{
    // Used for both outcomes: stops polling and makes Run available again.
    pollTimer_->stop();
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    status_->setText(status);
}

void WhatIfPanel::followMain()
{
    if (points_.empty()) {
        return;
    }
    // The plot is redrawn only when the main window's value for the swept setting differs from the
    // marker now drawn.
    const double marker = batch::SweptValue(batch::WhatIfBase(SettingsInUse(form_.sim), 1, 1), setting_);
    if (markerShown_ != marker) {
        showResults();
    }
}

void WhatIfPanel::showResults()
{
    if (points_.empty()) {
        return;
    }
    // The measure's index is clamped the same way as the setting's.
    const Measure& measure = kMeasures.at(static_cast<std::size_t>(std::max(measureBox_->currentIndex(), 0)));
    std::vector<WhatIfPlot::Point> shown;
    for (std::size_t p = 0; p < points_.size(); ++p) {
        const std::optional<ConfidenceInterval> ci = batch::IntervalOf(summaries_[p], measure);
        // x is the point's swept value; y is the simulated value, read through the measure's
        // pointer to a member. The interval ends are drawn only when IntervalOf gives one.
        shown.push_back({points_[p].at.front(), summaries_[p].simulated.values.*measure.simulated,
                         ci ? std::optional(ci->low) : std::nullopt, ci ? std::optional(ci->high) : std::nullopt});
    }
    markerShown_ = batch::SweptValue(batch::WhatIfBase(SettingsInUse(form_.sim), 1, 1), setting_);
    QString yTitle = ToQString(measure.symbol) + QStringLiteral("  ") + Translated("Measures", measure.name);
    if (!measure.unit.empty()) {
        yTitle += QStringLiteral(" (") + ToQString(measure.unit) + QStringLiteral(")");
    }
    // The textbook curve spans the first to the last swept value, which relies on points_ being in
    // sweep order.
    plot_->showSweep(
        SettingName(setting_), yTitle, std::move(shown),
        batch::TheoryCurve(base_, setting_, points_.front().at.front(), points_.back().at.front(), measure),
        markerShown_);
}

QString WhatIfPanel::sweepLine() const
{
    // The other settings, short: the swept one's own value would mislead.
    QStringList others{
        tr("%1 arrivals, %2 service")
            .arg(ToQString(DistributionName(base_.arrival)), ToQString(DistributionName(base_.service)))};
    // One entry per swept setting. Each one not being swept adds its value from base_, so the line
    // lists the fixed settings after the two distributions.
    const std::array<std::pair<SweptSetting, QString>, 4> fixed{{
        {SweptSetting::ArrivalRate, QStringLiteral("\u03bb = %1 /s")},
        {SweptSetting::ServiceRate, QStringLiteral("\u03bc = %1 /s")},
        {SweptSetting::Servers, QStringLiteral("c = %1")},
        {SweptSetting::QueueLength, QStringLiteral("K = %1")},
    }};
    for (const auto& [setting, text] : fixed) {
        if (setting != setting_) {
            others << text.arg(batch::SweptValue(base_, setting));
        }
    }
    // Reads as the swept setting, its first and last values, the point count, the seconds ×
    // replications per point, then the others.
    return tr("%1 from %2 to %3: %4 of %5 s \u00d7 %6; %7")
        .arg(SettingName(setting_), QString::number(points_.front().at.front()),
             QString::number(points_.back().at.front()), PointCount(points_.size()), QString::number(base_.seconds),
             QString::number(base_.replications), others.join(QStringLiteral(", ")));
}

QString WhatIfPanel::exportTo(const QString& path)
{
    // The suffix test ignores case, so "sweep.PNG" gives a picture, while any other name, with or
    // without a suffix, gives CSV.
    const bool png = QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    // The picture is the plot widget as it stands on screen, with sweepLine added as text.
    QString error = png ? SavePng(WithTextLine(plot_->grab().toImage(), sweepLine()), path)
                        : SaveWhole(path, QByteArray::fromStdString(batch::SweepCsv(points_, summaries_)));
    if (!error.isEmpty()) {
        QMessageBox::warning(this, tr("Export"), error);
    }
    return error;
}

void WhatIfPanel::chooseExportFile()
{
    const QString path = ChooseExportPath(this, tr("Export the sweep"));
    // An empty path means the chooser was closed without a name.
    if (!path.isEmpty()) {
        exportTo(path);
    }
}

}  // namespace waitline
