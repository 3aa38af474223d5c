#pragma once

#include <array>
#include <string_view>

#include "control/comparison_controller.h"
#include "ui/analysis_window/analysis_table.h"

namespace waitline {

// The comparison's table: A, B, B − A and its 95 % paired interval, and the
// textbook's values of both. It shows the controller's rows and computes
// nothing itself.
class CompareTable : public MeasureTable {
    Q_OBJECT
public:
    enum Column : int { A, B, Difference, Interval, TheoryA, TheoryB, ColumnCount };

    explicit CompareTable(QWidget* parent = nullptr);

    void showRows(const std::array<ComparedRow, kMeasures.size()>& rows);

    QString text(std::string_view key, Column column) const { return cell(key, column); }
};

}  // namespace waitline
