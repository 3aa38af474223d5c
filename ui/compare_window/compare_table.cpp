/*
 * Fills the comparison table with one row per entry of kMeasures, in that order, from the
 * controller's ComparedRow values. Each cell is formatted by the shared measure text helpers, and
 * a dash stands where a value or interval does not apply.
 */
#include "ui/compare_window/compare_table.h"

#include <QCoreApplication>

#include "ui/common/measure_text.h"

namespace waitline {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CompareWindow", text); }

QString Optional(const Measure& measure, const std::optional<double>& value)
{
    return value ? MeasureValueText(measure, *value) : NoValueText();
}

}  // namespace

CompareTable::CompareTable(QWidget* parent)
    : MeasureTable(
          {Tr("A"), Tr("B"), Tr("B \u2212 A"), Tr("95 % interval of B \u2212 A"), Tr("textbook A"), Tr("textbook B")},
          parent)
{
    setObjectName(QStringLiteral("compareTable"));
    setAccessibleName(Tr("Queue A against queue B"));
}

void CompareTable::showRows(const std::array<ComparedRow, kMeasures.size()>& rows)
{
    // Row i is read as kMeasures[i] and rows[i], so the table's rows must match kMeasures in count
    // and order.
    for (int row = 0; row < rowCount(); ++row) {
        const Measure& measure = kMeasures[static_cast<std::size_t>(row)];
        const ComparedRow& values = rows[static_cast<std::size_t>(row)];
        setCell(row, A, MeasureValueText(measure, values.a));
        setCell(row, B, MeasureValueText(measure, values.b));
        setCell(row, Difference, MeasureValueText(measure, values.difference));
        // A measure with no interval gets the dash even when values.interval holds one.
        setCell(row, Interval,
                measure.interval == nullptr ? NoValueText() : MeasureIntervalText(measure, values.interval));
        setCell(row, TheoryA, Optional(measure, values.theoryA));
        setCell(row, TheoryB, Optional(measure, values.theoryB));
    }
}

}  // namespace waitline
