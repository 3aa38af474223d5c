/*
 * Builds a read-only Qt table with one row for each entry of kMeasures, headed by its symbol and
 * translated name, with its meaning as the tooltip, and each cell starting with the no-value text.
 * AnalysisTable gives it three columns (simulated, 95 % interval, theory), and showMeasures
 * rewrites every cell from a SeriesMeasures and an optional QueueTheory. Cells are read by measure
 * key through cell and written only through setCell.
 */
#include "ui/analysis_window/analysis_table.h"

#include <QCoreApplication>
#include <QHeaderView>

#include <algorithm>

#include "statistics/measures.h"
#include "statistics/queue_theory.h"
#include "statistics/run_record.h"
#include "ui/common/measure_text.h"
#include "ui/common/text.h"

namespace waitline {
namespace {

// Built once and reused for each empty cell, each measure without an interval and each measure
// when there is no theory.
const QString kNone = NoValueText();

QString IntervalText(const Measure& measure, const SeriesMeasures& measures)
{
    // A measure with a null interval member pointer gets the no-value text, so nothing is read
    // through it.
    if (measure.interval == nullptr) {
        return kNone;
    }
    // Picks this measure's interval out of measures.intervals through its pointer to member.
    return MeasureIntervalText(measure, measures.intervals.*measure.interval);
}

}  // namespace

MeasureTable::MeasureTable(const QStringList& columns, QWidget* parent)
    : QTableWidget(static_cast<int>(kMeasures.size()), static_cast<int>(columns.size()), parent)
{
    setHorizontalHeaderLabels(columns);
    // Row index equals the measure's index in kMeasures; cell and showMeasures both depend on that
    // order.
    for (int row = 0; row < rowCount(); ++row) {
        const Measure& measure = kMeasures[static_cast<std::size_t>(row)];
        auto* header = new QTableWidgetItem(ToQString(measure.symbol) + QStringLiteral("  ") +
                                            Translated("Measures", measure.name));
        header->setToolTip(ToolTipText(Translated("Measures", measure.meaning)));
        setVerticalHeaderItem(row, header);
        for (int column = 0; column < columnCount(); ++column) {
            auto* item = new QTableWidgetItem(kNone);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
    // One line a row: a narrow window elides a cell instead of growing it.
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString MeasureTable::cell(std::string_view key, int column) const
{
    const auto* found =
        std::find_if(kMeasures.begin(), kMeasures.end(), [key](const Measure& m) { return m.key == key; });
    // An unknown key gives an empty QString; otherwise the row is the found measure's offset from
    // the start of kMeasures.
    return found == kMeasures.end() ? QString() : item(static_cast<int>(found - kMeasures.begin()), column)->text();
}

void MeasureTable::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    // An equal text would still repaint the cell.
    if (cell->text() != text) {
        cell->setText(text);
    }
}

AnalysisTable::AnalysisTable(QWidget* parent)
    : MeasureTable({QCoreApplication::translate("AnalysisWindow", "Simulated"),
                    QCoreApplication::translate("AnalysisWindow", "95 % interval"),
                    QCoreApplication::translate("AnalysisWindow", "Theory")},
                   parent)
{
    setObjectName(QStringLiteral("measuresTable"));
}

void AnalysisTable::showMeasures(const SeriesMeasures& measures, const std::optional<QueueTheory>& theory)
{
    for (int row = 0; row < rowCount(); ++row) {
        const Measure& measure = kMeasures[static_cast<std::size_t>(row)];
        setCell(row, Simulated, MeasureValueText(measure, measures.values.*measure.simulated));
        setCell(row, Interval, IntervalText(measure, measures));
        // With a theory, the member that measure.theory points to is formatted in the same way as
        // the simulated value.
        setCell(row, Theory, theory ? MeasureValueText(measure, (*theory).*measure.theory) : kNone);
    }
}

}  // namespace waitline
