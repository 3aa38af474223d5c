// The Compare window shows its controller: two pictures of the same packets,
// B's boxes, the presets and the table, each part named for screen readers.
#include <QAccessible>
#include <QPushButton>

#include <string>

#include "picture/queue_words.h"
#include "tests/ui/window_fixture.h"
#include "ui/common/measure_text.h"
#include "ui/common/text.h"
#include "ui/compare_window/compare_table.h"
#include "ui/compare_window/compare_window.h"

namespace waitline::test {
namespace {

class CompareTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        driver.openComparison();
        compare = driver.compareWindow();
        ASSERT_NE(compare, nullptr);
        compare->setTimersAutomatic(false);
    }

    void runEvents(int events)
    {
        for (int k = 1; k <= events; ++k) {
            compare->deliverMove();
            if (k % 100 == 0) {
                compare->deliverCheck();
            }
        }
    }

    QImage grab(QueueSide side) const { return compare->picture(side)->grab().toImage(); }

    CompareWindow* compare = nullptr;
};

// With B at A's settings, the two pictures are the same pixel for pixel
// while packets run through them, and the table differs by nothing.
TEST_F(CompareTest, IdenticalQueuesShowIdenticalPictures)
{
    const QImage before = grab(QueueSide::A);
    compare->goButton()->click();
    for (int round = 0; round < 4; ++round) {
        runEvents(250);
        EXPECT_EQ(grab(QueueSide::A), grab(QueueSide::B)) << "after " << 250 * (round + 1) << " ticks";
    }
    EXPECT_NE(grab(QueueSide::A), before) << "packets should be running";
    for (const Measure& m : kMeasures) {
        EXPECT_EQ(compare->table().text(m.key, CompareTable::A), compare->table().text(m.key, CompareTable::B))
            << m.key;
    }
}

// A preset button sets both queues and the main window's boxes; after a run
// the table shows the controller's rows, cell by cell.
TEST_F(CompareTest, PresetRunsAndTheTableShowsTheControllersRows)
{
    compare->presetButton(PresetId::Pooling)->click();
    EXPECT_EQ(SettingsInUse(driver.form().sim), *Preset(PresetId::Pooling).a);
    const ComparisonController& c = compare->controller();
    EXPECT_EQ(SettingsInUse(c.queue(QueueSide::B).sim), Preset(PresetId::Pooling).b(*Preset(PresetId::Pooling).a));
    EXPECT_EQ(compare->boxOfB(ComboId::ServerCombo)->currentText(), QStringLiteral("2"));

    driver.setSpeed(LectureSpeed::Quadruple);
    compare->goButton()->click();
    runEvents(9000);
    EXPECT_EQ(c.queue(QueueSide::B).sim.TickCount, 4 * 9000) << "the program's speed drives both";
    const auto rows = c.rows();
    ASSERT_TRUE(rows[1].interval) << "W's paired interval after six minutes";
    const auto cell = [](const Measure& m, const std::optional<double>& v) {
        return v ? MeasureValueText(m, *v) : NoValueText();
    };
    for (std::size_t i = 0; i < kMeasures.size(); ++i) {
        const Measure& m = kMeasures[i];
        const CompareTable& t = compare->table();
        EXPECT_EQ(t.text(m.key, CompareTable::A), MeasureValueText(m, rows[i].a)) << m.key;
        EXPECT_EQ(t.text(m.key, CompareTable::B), MeasureValueText(m, rows[i].b)) << m.key;
        EXPECT_EQ(t.text(m.key, CompareTable::Difference), MeasureValueText(m, rows[i].b - rows[i].a)) << m.key;
        if (m.interval != nullptr) {
            EXPECT_EQ(t.text(m.key, CompareTable::Interval), MeasureIntervalText(m, rows[i].interval)) << m.key;
        }
        EXPECT_EQ(t.text(m.key, CompareTable::TheoryA), cell(m, rows[i].theoryA)) << m.key;
        EXPECT_EQ(t.text(m.key, CompareTable::TheoryB), cell(m, rows[i].theoryB)) << m.key;
    }
    EXPECT_NE(grab(QueueSide::A), grab(QueueSide::B)) << "one server against two";
}

// Screen readers hear "Queue A" and "Queue B", each with its queue in words,
// a table, and every box of B by the caption of its setting.
TEST_F(CompareTest, PartsAreNamedForScreenReaders)
{
    for (const QueueSide side : {QueueSide::A, QueueSide::B}) {
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(compare->picture(side));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->text(QAccessible::Name), side == QueueSide::A ? "Queue A" : "Queue B");
        EXPECT_EQ(picture->text(QAccessible::Description),
                  ToQString(DescribeQueue(CountQueue(compare->controller().queue(side).sim))));
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(const_cast<CompareTable*>(&compare->table()));
    EXPECT_EQ(table->role(), QAccessible::Table);
    const std::pair<ComboId, SettingId> boxes[] = {
        {ComboId::SourceCombo, SettingId::Arrival},      {ComboId::ServiceCombo, SettingId::Service},
        {ComboId::ArrivalCombo, SettingId::ArrivalRate}, {ComboId::ServeRateCombo, SettingId::ServiceRate},
        {ComboId::ServerCombo, SettingId::Servers},      {ComboId::QueueCombo, SettingId::QueueLength}};
    for (const auto& [box, setting] : boxes) {
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(compare->boxOfB(box));
        EXPECT_EQ(named->text(QAccessible::Name), Translated("Settings", RowOf(setting).caption)) << ComboName(box);
    }
}

}  // namespace
}  // namespace waitline::test
