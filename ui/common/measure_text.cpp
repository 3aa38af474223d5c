/*
 * Formats a measure's value or interval as table text. Number scales a share by 100 and fixes the
 * decimals, WithUnit appends the translated unit or a percent sign, and an interval's two ends
 * share one unit.
 */
#include "ui/common/measure_text.h"

#include <QCoreApplication>

#include "ui/common/text.h"

namespace waitline {
namespace {

QString Number(const Measure& measure, double value)
{
    // For example, a share of 0.1234 gives "12.34" and a plain 1.5 gives "1.500"; QString::number
    // always writes '.' as the decimal point.
    return QString::number(measure.percent ? value * 100.0 : value, 'f', measure.percent ? 2 : 3);
}

QString WithUnit(const Measure& measure, const QString& number)
{
    const QString unit = measure.percent ? QStringLiteral("%") : Translated("Measures", measure.unit);
    // An empty translated unit leaves the bare number, with no trailing space.
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

}  // namespace

QString NoValueText() { return QStringLiteral("\u2014"); }

QString MeasureValueText(const Measure& measure, double value) { return WithUnit(measure, Number(measure, value)); }

QString MeasureIntervalText(const Measure& measure, const std::optional<ConfidenceInterval>& interval)
{
    if (!interval) {
        return QCoreApplication::translate("AnalysisWindow", "not yet available");
    }
    return WithUnit(measure,
                    Number(measure, interval->low) + QStringLiteral(" \u2013 ") + Number(measure, interval->high));
}

}  // namespace waitline
