#pragma once

#include <QString>

#include <optional>

#include "statistics/confidence.h"
#include "statistics/measures.h"

// A measure's value and interval as the windows' tables write them: a share
// as a percentage with two decimals, anything else with three and its unit,
// with the same '.' as the main window's labels, whatever the locale.
namespace waitline {

// What a cell shows where there is nothing to show.
QString NoValueText();
QString MeasureValueText(const Measure& measure, double value);
// "low – high" with the unit; "not yet available" while there is none.
QString MeasureIntervalText(const Measure& measure, const std::optional<ConfidenceInterval>& interval);

}  // namespace waitline
