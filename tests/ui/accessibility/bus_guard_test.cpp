// What screen readers may ask, answered without a hang or a crash: the
// guard's verdict on every request that Qt's AT-SPI bridge would otherwise
// answer by looping or by reading past a list. Requests the guard lets
// through are carried out here as the bridge carries them out, through Qt's
// own interfaces, on every object of the main window, the analysis window
// and the help window; a hang there ends the test by its alarm.
#include <unistd.h>

#include <ctime>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QApplication>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/accessibility/bus_guard.h"
#include "ui/analysis_window/analysis_window.h"
#include "ui/help_and_about/help_window.h"

namespace waitline::test {
namespace {

// The processor time one request took, so that a busy machine does not
// count against it.
class CpuClock {
public:
    CpuClock() { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start_); }
    double milliseconds() const
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec - start_.tv_sec) * 1e3 +
               static_cast<double>(now.tv_nsec - start_.tv_nsec) / 1e6;
    }

private:
    timespec start_{};
};

constexpr double kMostMilliseconds = 100.0;

const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kTable = QStringLiteral("org.a11y.atspi.Table");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

class BusGuardTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.show();
        driver.openAnalysis();
        for (QAction* action : driver.contextMenuActions()) {
            if (action->text() == QLatin1String("Help")) {
                action->trigger();
            }
        }
        ASSERT_NE(driver.helpWindow(), nullptr);
    }

    // Every object a screen reader can reach in the three windows.
    std::vector<QAccessibleInterface*> everyObject()
    {
        std::vector<QAccessibleInterface*> found;
        std::set<QAccessibleInterface*> seen;
        std::vector<QAccessibleInterface*> stack;
        for (QWidget* top : std::vector<QWidget*>{&window, driver.analysisWindow(), driver.helpWindow()}) {
            stack.push_back(QAccessible::queryAccessibleInterface(top));
        }
        while (!stack.empty()) {
            QAccessibleInterface* object = stack.back();
            stack.pop_back();
            if (object == nullptr || !seen.insert(object).second) {
                continue;
            }
            found.push_back(object);
            for (int i = 0; i < object->childCount(); ++i) {
                stack.push_back(object->child(i));
            }
        }
        return found;
    }

    int anyIndex(int count)
    {
        switch (random_() % 4) {
        case 0: return static_cast<int>(random_() % static_cast<unsigned>(count + 6)) - 3;
        case 1: return INT_MAX;
        case 2: return INT_MIN;
        default: return static_cast<int>(random_());
        }
    }

    std::mt19937 random_{11};
};

// AT-SPI's boundary types as the bridge reads them.
QAccessible::TextBoundaryType Boundary(int atSpi)
{
    switch (atSpi) {
    case 1:
    case 2: return QAccessible::WordBoundary;
    case 3:
    case 4: return QAccessible::SentenceBoundary;
    case 5:
    case 6: return QAccessible::LineBoundary;
    default: return QAccessible::CharBoundary;
    }
}

// Carries out a text request the guard let through as the bridge does,
// visiting every offset of a range.
void CarryOutText(QAccessibleTextInterface& text, const QString& method, const QVariantList& arguments)
{
    const int count = text.characterCount();
    const int first = arguments.value(0).toInt();
    const int second = arguments.value(1).toInt();
    int start = 0;
    int end = 0;
    if (method == QLatin1String("GetTextAtOffset")) {
        [[maybe_unused]] const QString piece = text.textAtOffset(first, Boundary(second), &start, &end);
    } else if (method == QLatin1String("GetTextBeforeOffset")) {
        [[maybe_unused]] const QString piece = text.textBeforeOffset(first, Boundary(second), &start, &end);
    } else if (method == QLatin1String("GetTextAfterOffset")) {
        [[maybe_unused]] const QString piece = text.textAfterOffset(first, Boundary(second), &start, &end);
    } else if (method == QLatin1String("GetRangeExtents")) {
        const int last = second == -1 ? count : second;
        ASSERT_LE(static_cast<long long>(last) - first, count) << "a range past the text";
        QRect extents = text.characterRect(first);
        for (int i = first + 1; i <= last; ++i) {
            extents |= text.characterRect(i);
        }
    } else if (method == QLatin1String("GetText")) {
        ASSERT_TRUE(first >= 0 && second <= count);
        [[maybe_unused]] const QString part = text.text(first, second == -1 ? count : second);
    } else if (method == QLatin1String("GetCharacterExtents")) {
        ASSERT_TRUE(first >= 0 && first < count);
        [[maybe_unused]] const QRect rect = text.characterRect(first);
    } else if (method == QLatin1String("GetAttributes")) {
        ASSERT_TRUE(first >= 0 && first <= count);
        [[maybe_unused]] const QString attributes = text.attributes(first, &start, &end);
    }
}

// A table request the guard let through names cells and children that exist:
// the bridge reads them without looking.
void CarryOutTable(QAccessibleInterface& object, const QString& method, const QVariantList& arguments)
{
    QAccessibleTableInterface* table = object.tableInterface();
    ASSERT_NE(table, nullptr) << "a table request to an object that is no table";
    const int first = arguments.value(0).toInt();
    const int second = arguments.value(1).toInt();
    auto cellExists = [&](int row, int column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        return cell != nullptr && cell->tableCellInterface() != nullptr;
    };
    if (method == QLatin1String("GetRowColumnExtentsAtIndex")) {
        const int columns = table->columnCount();
        ASSERT_TRUE(columns > 0 && cellExists(first / columns, first % columns)) << first;
    } else if (method == QLatin1String("GetRowAtIndex") || method == QLatin1String("GetColumnAtIndex")) {
        ASSERT_TRUE(first >= 0 && first < object.childCount() && table->columnCount() > 0) << first;
    } else if (arguments.size() == 2) {
        ASSERT_TRUE(cellExists(first, second)) << method.toStdString() << ' ' << first << ',' << second;
    }
}

TEST_F(BusGuardTest, EveryRequestIsAnsweredQuicklyOrPassesOnInRange)
{
    // A request that hangs ends the test here instead of at CTest's limit.
    alarm(120);
    const std::vector<QAccessibleInterface*> objects = everyObject();
    int texts = 0;
    int tables = 0;
    const QStringList textMethods{QStringLiteral("GetTextAtOffset"),
                                  QStringLiteral("GetTextBeforeOffset"),
                                  QStringLiteral("GetTextAfterOffset"),
                                  QStringLiteral("GetRangeExtents"),
                                  QStringLiteral("GetText"),
                                  QStringLiteral("GetCharacterExtents"),
                                  QStringLiteral("GetCharacterAtOffset"),
                                  QStringLiteral("GetAttributes")};
    // With their number of arguments.
    const std::vector<std::pair<QString, int>> tableMethods{
        {QStringLiteral("GetAccessibleAt"), 2},   {QStringLiteral("GetIndexAt"), 2},
        {QStringLiteral("GetRowExtentAt"), 2},    {QStringLiteral("GetColumnExtentAt"), 2},
        {QStringLiteral("IsSelected"), 2},        {QStringLiteral("GetRowAtIndex"), 1},
        {QStringLiteral("GetColumnAtIndex"), 1},  {QStringLiteral("GetRowColumnExtentsAtIndex"), 1},
        {QStringLiteral("GetRowDescription"), 1}, {QStringLiteral("IsColumnSelected"), 1},
        {QStringLiteral("GetRowHeader"), 1}};
    double slowest = 0.0;
    for (QAccessibleInterface* object : objects) {
        SCOPED_TRACE(object->text(QAccessible::Name).left(40).toStdString() + " (role " +
                     std::to_string(object->role()) + ")");
        for (int round = 0; round < 60; ++round) {
            const int index = anyIndex(object->childCount());
            const CpuClock clock;
            const GuardVerdict verdict = JudgeRequest(object, kAccessible, QStringLiteral("GetChildAtIndex"), {index});
            if (verdict.kind == GuardVerdict::Kind::Pass) {
                ASSERT_TRUE(index >= 0 && index < object->childCount()) << index;
                [[maybe_unused]] QAccessibleInterface* child = object->child(index);
            }
            slowest = std::max(slowest, clock.milliseconds());
        }
        if (QAccessibleTextInterface* text = object->textInterface()) {
            ++texts;
            const QString whole = text->text(0, text->characterCount());
            // The requests that froze the program: the word or sentence at
            // the end, at the caret there, or at -1.
            for (const int offset : {static_cast<int>(whole.size()), -1, -2}) {
                for (const int boundary : {1, 2, 3, 4}) {
                    text->setCursorPosition(static_cast<int>(whole.size()));
                    const QVariantList arguments{offset, boundary};
                    const GuardVerdict verdict =
                        JudgeRequest(object, kText, QStringLiteral("GetTextAtOffset"), arguments);
                    // A label has no caret: -2 is the start of its text.
                    const bool atEnd = offset != -2 || text->cursorPosition() == whole.size();
                    ASSERT_EQ(verdict.kind, atEnd ? GuardVerdict::Kind::Answer : GuardVerdict::Kind::Pass)
                        << offset << ", " << boundary;
                    if (!atEnd) {
                        CarryOutText(*text, QStringLiteral("GetTextAtOffset"), arguments);
                    }
                }
            }
            for (int round = 0; round < 200; ++round) {
                const QString& method = textMethods[static_cast<qsizetype>(random_() % textMethods.size())];
                const QVariantList arguments{anyIndex(static_cast<int>(whole.size())),
                                             anyIndex(static_cast<int>(whole.size())), static_cast<int>(random_() % 9)};
                const CpuClock clock;
                const GuardVerdict verdict = JudgeRequest(object, kText, method, arguments);
                if (verdict.kind == GuardVerdict::Kind::Pass) {
                    CarryOutText(*text, method, verdict.arguments);
                } else if (method == QLatin1String("GetTextAtOffset")) {
                    // Only the word or sentence at the end, which is empty.
                    const QVariantList empty{QString(), static_cast<int>(whole.size()), static_cast<int>(whole.size())};
                    ASSERT_EQ(verdict.arguments, empty) << arguments[0].toInt();
                }
                slowest = std::max(slowest, clock.milliseconds());
                ASSERT_LT(clock.milliseconds(), kMostMilliseconds) << method.toStdString();
            }
        }
        if (object->tableInterface() != nullptr || object->tableCellInterface() != nullptr) {
            ++tables;
            for (int round = 0; round < 200; ++round) {
                const auto& [method, count] = tableMethods[random_() % tableMethods.size()];
                QVariantList arguments{anyIndex(object->childCount())};
                if (count == 2) {
                    arguments.append(anyIndex(4));
                }
                const CpuClock clock;
                const GuardVerdict verdict = JudgeRequest(object, kTable, method, arguments);
                if (verdict.kind == GuardVerdict::Kind::Pass) {
                    CarryOutTable(*object, method, verdict.arguments);
                }
                slowest = std::max(slowest, clock.milliseconds());
            }
        }
    }
    // The main window's labels and boxes, the analysis window's table and
    // labels, the help's text and the boxes' lists were all asked.
    EXPECT_GE(texts, 25);
    EXPECT_GE(tables, 7);
    alarm(0);
    EXPECT_LT(slowest, kMostMilliseconds);
    RecordProperty("slowest_ms", std::to_string(slowest));
}

}  // namespace
}  // namespace waitline::test
