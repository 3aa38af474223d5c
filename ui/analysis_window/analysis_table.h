#pragma once

#include <QTableWidget>

#include <optional>
#include <string_view>

namespace waitline {

struct QueueTheory;
struct SeriesMeasures;

// A read-only table with a row for each measure of the measures table, in
// its order, named by its symbol and name, and the given columns. A cell
// whose value nobody can vouch for says so in words; it never shows a number.
class MeasureTable : public QTableWidget {
    Q_OBJECT
public:
    MeasureTable(const QStringList& columns, QWidget* parent);

    // The cell of the measure with this key.
    QString cell(std::string_view key, int column) const;

protected:
    void setCell(int row, int column, const QString& text);
};

// The measures of the series beside their 95 % intervals and the textbook's
// values.
class AnalysisTable : public MeasureTable {
    Q_OBJECT
public:
    enum Column : int { Simulated, Interval, Theory, ColumnCount };

    explicit AnalysisTable(QWidget* parent = nullptr);

    // `theory` is empty when the settings have no exact values.
    void showMeasures(const SeriesMeasures& measures, const std::optional<QueueTheory>& theory);

    QString text(std::string_view key, Column column) const { return cell(key, column); }
};

}  // namespace waitline
