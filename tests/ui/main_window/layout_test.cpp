// The window's controls, checked from the objects themselves against the
// layout they were drawn for.
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "picture/colours.h"
#include "picture/layout.h"
#include "tests/ui/window_fixture.h"
#include "ui/common/picture_in_qt.h"
#include "ui/common/text.h"

namespace waitline::test {
namespace {

// The controls lie where the layout puts them, in its faces; the
// distribution boxes are lists to choose from, the number boxes take typing.
TEST_F(WindowTest, ControlsHaveTheirPlacesFontsAndKinds)
{
    // Each button's rectangle and face are compared with its row converted to Qt types, so the
    // widget must follow any change to the layout table.
    for (const layout::ButtonPlace& row : layout::kButtonPlaces) {
        QPushButton* button = driver.button(row.id);
        EXPECT_EQ(button->geometry(), ToQt(row.place)) << button->objectName().toStdString();
        EXPECT_EQ(button->font(), LayoutFont(layout::kButtonStyle)) << button->objectName().toStdString();
    }
    for (const layout::ComboPlace& row : layout::kComboPlaces) {
        QComboBox* combo = driver.combo(row.id);
        const std::string name(ComboName(row.id));
        EXPECT_EQ(combo->objectName().toStdString(), name);
        EXPECT_EQ(combo->geometry(), ToQt(row.place)) << name;
        EXPECT_EQ(combo->font(), LayoutFont(layout::kComboStyle)) << name;
        // Only the two distribution boxes are list-only; every other box must be editable.
        const bool list = row.id == ComboId::SourceCombo || row.id == ComboId::ServiceCombo;
        EXPECT_EQ(combo->isEditable(), !list) << name;
        // No insertion and no completer: Enter adds nothing to the list and typing is never
        // completed, as the event tests expect.
        EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert) << name;
        EXPECT_EQ(combo->completer(), nullptr) << name;
        EXPECT_EQ(combo->palette().color(QPalette::Base), kGrey) << name;
    }
}

// Every label lies where its row puts it, in its row's face, which must
// really be installed: a substitute face puts every width off.
TEST_F(WindowTest, LabelsHaveTheirPlacesFontsAlignmentsAndCaptions)
{
    int checked = 0;
    // Walks both tables through a pointer to each first row; the flag picks which table's size
    // bounds the inner loop.
    for (const auto* table : {&layout::kFixedLabels[0], &layout::kValueLabels[0]}) {
        const bool fixed = table == &layout::kFixedLabels[0];
        const std::size_t count = fixed ? layout::kFixedLabels.size() : layout::kValueLabels.size();
        for (std::size_t k = 0; k < count; ++k) {
            const layout::LabelRow& row = table[k];
            // Asking for a LabelItem gives null when an item of that name is some other kind,
            // hence the failure message.
            auto* label = window.findChild<LabelItem*>(QString::fromLatin1(row.name));
            ASSERT_NE(label, nullptr) << row.name << " is not a label";
            EXPECT_EQ(label->pixelRect(), ToQt(row.place)) << row.name;
            // The mask drops the vertical bits, so only the horizontal alignment is compared.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, ToQt(row.align)) << row.name;
            EXPECT_EQ(label->font(), LayoutFont(row.style)) << row.name;
            // QFontInfo names the face actually used; a different family means the requested face
            // is missing and a substitute is drawing.
            EXPECT_EQ(QFontInfo(label->font()).family(), label->font().family()) << row.name;
            EXPECT_FALSE(label->font().italic()) << row.name;
            if (fixed) {
                // Only fixed labels have captions in the layout; value labels are filled in during
                // a run.
                EXPECT_EQ(label->caption(), Translated("Layout", row.caption)) << row.name;
            }
            ++checked;
        }
    }
    // The count catches a table that was silently skipped.
    EXPECT_EQ(checked, static_cast<int>(layout::kFixedLabels.size() + layout::kValueLabels.size()));
}

TEST_F(WindowTest, EveryCaptionFitsItsLabel)
{
    // Fixed captions as they are, value labels with the widest text they
    // show in a run.
    const std::pair<const char*, const char*> widest[] = {{"lblTime", "88888"},
                                                          {"lblSeconds", "Time"},
                                                          {"lblPacketsSourced", "888888"},
                                                          {"lblPacketsLost", "888888"},
                                                          {"lblPacketsServiced", "888888"},
                                                          {"lblPercentDropped", "100.00 %"},
                                                          {"lblMeanWaitingTime", "88.88 s"},
                                                          {"lblStdDevWaitingTime", "88.88 s"},
                                                          {"lblMeanPktsInQueue", "88.88"}};
    int checked = 0;
    // Every label on the canvas is measured, whether or not it is named in the list above.
    for (const DrawnItem* drawn : driver.canvas()->items()) {
        const auto* item = qobject_cast<const LabelItem*>(drawn);
        if (item == nullptr) {
            continue;
        }
        QString caption = item->caption();
        // A label named in the list is measured with its widest run text instead of its own
        // caption; all others keep their caption.
        for (const auto& [name, text] : widest) {
            if (item->objectName() == QLatin1String(name)) {
                caption = QString::fromLatin1(text);
            }
        }
        const int advance = QFontMetrics(item->font()).horizontalAdvance(caption);
        // The text's advance in the label's own font must not exceed the label's width; an exact
        // fit passes.
        EXPECT_LE(advance, item->pixelRect().width())
            << item->objectName().toStdString() << " \"" << caption.toStdString() << '"';
        ++checked;
    }
    // Matching the layout's total shows the canvas holds no label beyond the layout's rows.
    EXPECT_EQ(checked, static_cast<int>(layout::kFixedLabels.size() + layout::kValueLabels.size()));

    // The longer of each button's two captions; each must be strictly narrower than its button.
    const std::pair<ButtonId, const char*> captions[] = {{ButtonId::StartButton, "Stop"},
                                                         {ButtonId::PauseButton, "Continue"}};
    for (const auto& [id, caption] : captions) {
        QPushButton* b = driver.button(id);
        EXPECT_LT(QFontMetrics(b->font()).horizontalAdvance(QString::fromLatin1(caption)), b->width()) << caption;
    }
}

// One expected line: its item name, end points, pen colour and pen width.
struct DrawnLine {
    std::string name;
    picture::Line line;
    picture::Rgb color;
    int width;
};

// The funnel and the bin as their rows give them, and every server's five
// black lines where ServerLineAt puts them.
std::vector<DrawnLine> LinesOfTheLayout()
{
    std::vector<DrawnLine> lines;
    // The funnel rows once, plus each server row once per server.
    lines.reserve(layout::kFunnelAndBin.size() + layout::kServerLines.size() * MaxServers);
    for (const layout::LineRow& row : layout::kFunnelAndBin) {
        lines.push_back({row.name, row.line, row.color, row.width});
    }
    for (const layout::ServerLineRow& row : layout::kServerLines) {
        for (int j = 0; j < MaxServers; ++j) {
            // Server rows carry no colour; their lines are always expected black and named with
            // their server's index.
            lines.push_back(
                {layout::MemberName(row.name, j), layout::ServerLineAt(row, j), waitline::kBlack, row.width});
        }
    }
    return lines;
}

TEST_F(WindowTest, LinesHaveTheirEndPointsColourAndWidth)
{
    const std::vector<DrawnLine> lines = LinesOfTheLayout();
    for (const DrawnLine& drawn : lines) {
        auto* line = window.findChild<LineItem*>(QString::fromStdString(drawn.name));
        ASSERT_NE(line, nullptr) << drawn.name << " is not a line";
        // Lines are compared after conversion to Qt types, so end points must match exactly.
        EXPECT_EQ(line->line(), ToQt(drawn.line)) << drawn.name;
        EXPECT_EQ(line->penColor(), ToQt(drawn.color)) << drawn.name;
        EXPECT_EQ(line->penWidth(), drawn.width) << drawn.name;
    }
    // The arrival line starts under the funnel; the model moves its lower end
    // with the queue length.
    auto* arrival = window.findChild<LineItem*>(QString::fromLatin1(layout::kArrivalLine.name));
    ASSERT_NE(arrival, nullptr);
    // Only the upper end is checked, since the lower one moves with the queue length.
    EXPECT_EQ(arrival->line().p1(), ToQt(layout::kArrivalLine.line).p1());
    EXPECT_EQ(arrival->penColor(), ToQt(layout::kArrivalLine.color));
    // Worked examples of the servers' lines, counted by hand: server 0's
    // arrow sits one pixel left of the others'.
    const std::pair<const char*, QLineF> workedExamples[] = {
        {"LineOut0", {360, 448, 768, 448}},         {"linServerLeft0", {271, 436, 271, 460}},
        {"linServer0", {272, 448, 352, 448}},       {"linServerTop0", {354, 448, 342, 436}},
        {"linServerBottom0", {354, 448, 342, 460}}, {"linServerLeft3", {272, 340, 272, 364}},
        {"linServer3", {273, 352, 353, 352}},       {"linServerTop4", {355, 320, 343, 308}},
        {"linServerBottom1", {355, 416, 343, 428}}, {"LineOut2", {360, 384, 768, 384}},
    };
    // Servers sit 32 pixels apart: LineOut0 is at y 448 and LineOut2 at 448 - 2 × 32 = 384, and
    // linServerLeft3 spans 340 to 364, 96 pixels above server 0's 436 to 460.
    for (const auto& [name, expected] : workedExamples) {
        auto* line = window.findChild<LineItem*>(QString::fromLatin1(name));
        ASSERT_NE(line, nullptr) << name;
        EXPECT_EQ(line->line(), expected) << name;
    }
}

TEST_F(WindowTest, ControlArraysAreNamedWithTheirIndex)
{
    // Each array is a base name and a member count; members are found by the name with the index
    // appended.
    std::vector<std::pair<const char*, int>> arrays{{layout::kQueueBoxes.name, layout::kQueueBoxes.count},
                                                    {layout::kPackets.name, layout::kPackets.count}};
    for (const layout::ServerLineRow& row : layout::kServerLines) {
        arrays.emplace_back(row.name, MaxServers);
    }
    for (const auto& [name, count] : arrays) {
        for (int i = 0; i < count; ++i) {
            const QString full = QString::fromLatin1(name) + QString::number(i);
            // Searched recursively, since members may sit below the window's direct children.
            auto* item = window.findChild<DrawnItem*>(full, Qt::FindChildrenRecursively);
            ASSERT_NE(item, nullptr) << full.toStdString();
            // Each member also carries its index as a property, which must match the digits in its
            // name.
            EXPECT_EQ(item->property("index").toInt(), i);
        }
        const QString beyond = QString::fromLatin1(name) + QString::number(count);
        // The name one past the last index must not exist, so each array holds exactly its count
        // of members.
        EXPECT_EQ(window.findChild<DrawnItem*>(beyond), nullptr) << beyond.toStdString();
    }
    for (int j = 0; j <= 10; ++j) {
        auto* box = window.findChild<OutlineItem*>(QStringLiteral("boxQueue%1").arg(j));
        ASSERT_NE(box, nullptr) << "boxQueue" << j << " is not an outline";
        // Box j's top is 432 - 32 j, so box 10 starts at y 112; a height of 33 on a 32-pixel step
        // makes neighbouring boxes share one pixel row.
        EXPECT_EQ(box->pixelRect(), QRect(168, 432 - 32 * j, 97, 33));
        EXPECT_EQ(box->penWidth(), 2);
    }
    auto* packet = window.findChild<PacketItem*>(QStringLiteral("sPacket50"));
    ASSERT_NE(packet, nullptr);
    // sPacket50 exists, so the packet array has more than 50 members; packets start hidden.
    EXPECT_EQ(packet->pixelRect().size(), QSize(81, 25));
    EXPECT_EQ(packet->penWidth(), 3);
    EXPECT_FALSE(packet->isVisible());
}

TEST_F(WindowTest, WindowAndTimersAreAsLaidOut)
{
    EXPECT_EQ(window.size(), QSize(792, 567));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.palette().color(QPalette::Window), kGrey);
    // The painted client area is the whole 792 by 567, not just part of it.
    EXPECT_EQ(driver.grabClientArea().size(), QSize(792, 567));
    const std::pair<const char*, int> timers[] = {{"TimerMove", 10}, {"TimerCheck", 1000}};
    for (const auto& [name, interval] : timers) {
        auto* timer = window.findChild<QTimer*>(QString::fromLatin1(name));
        ASSERT_NE(timer, nullptr) << name;
        EXPECT_EQ(timer->interval(), interval);
        // Precise timers are asked for so the 10 ms move tick keeps its interval.
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
        // The window under test delivers timer events only on request.
        EXPECT_FALSE(timer->isActive());
    }
    auto* fifo = window.findChild<OutlineItem*>(QStringLiteral("shpFIFO"));
    ASSERT_NE(fifo, nullptr);
    EXPECT_EQ(fifo->penColor(), kBlue);
    EXPECT_EQ(fifo->penWidth(), 2);
}

TEST(WindowTimers, FollowTheModelWhenAutomatic)
{
    MainWindow window;
    WindowDriver driver(window);
    window.load();
    // A window outside the fixture starts both timers when it loads.
    EXPECT_TRUE(driver.timerMove()->isActive());
    EXPECT_TRUE(driver.timerCheck()->isActive());
    driver.clickButton(ButtonId::PauseButton);
    // Pause stops the move timer but leaves the check timer running.
    EXPECT_FALSE(driver.timerMove()->isActive());
    EXPECT_TRUE(driver.timerCheck()->isActive());
    driver.clickButton(ButtonId::PauseButton);
    EXPECT_TRUE(driver.timerMove()->isActive());
    // Turning automatic timers off stops both, whatever the model's state.
    driver.setTimersAutomatic(false);
    EXPECT_FALSE(driver.timerMove()->isActive());
    EXPECT_FALSE(driver.timerCheck()->isActive());
}

// Each item's layer, as the layout gives it.
std::map<std::string, int> LayersOfTheLayout()
{
    // std::map keeps one entry per name, so a name repeated in the layout would shrink it and fail
    // the size check below.
    std::map<std::string, int> layers;
    for (const auto& table : {std::span<const layout::LabelRow>(layout::kFixedLabels),
                              std::span<const layout::LabelRow>(layout::kValueLabels)}) {
        for (const layout::LabelRow& row : table) {
            layers[row.name] = row.layer;
        }
    }
    for (const layout::LineRow& row : layout::kFunnelAndBin) {
        layers[row.name] = row.layer;
    }
    layers[layout::kArrivalLine.name] = layout::kArrivalLine.layer;
    layers[layout::kColumnOutline.name] = layout::kColumnOutline.layer;
    for (int j = 0; j < layout::kQueueBoxes.count; ++j) {
        // at() throws if a layers array is shorter than its member count, instead of reading past
        // it.
        layers[layout::MemberName(layout::kQueueBoxes.name, j)] = layout::kQueueBoxes.layers.at(j);
    }
    for (const layout::ServerLineRow& row : layout::kServerLines) {
        for (int j = 0; j < MaxServers; ++j) {
            layers[layout::MemberName(row.name, j)] = row.layers.at(j);
        }
    }
    for (int i = 0; i < layout::kPackets.count; ++i) {
        layers[layout::MemberName(layout::kPackets.name, i)] = layout::kPackets.layers.at(i);
    }
    return layers;
}

// The window paints every item of the layout, back to front by its layer. A
// packet passes over every line, box and label but the clock's two labels and
// the column's blue outline, which stays whole while a packet drops through.
TEST_F(WindowTest, ItemsAreStackedByTheirLayers)
{
    const std::map<std::string, int> layers = LayersOfTheLayout();
    std::vector<std::string> painted;
    // The canvas lists items in paint order, back to front.
    for (const DrawnItem* item : driver.canvas()->items()) {
        painted.push_back(item->objectName().toStdString());
    }
    ASSERT_EQ(painted.size(), layers.size());
    std::vector<int> order;
    for (const std::string& name : painted) {
        ASSERT_EQ(layers.count(name), 1U) << name << " is not in the layout";
        order.push_back(layers.at(name));
    }
    // Non-decreasing only: items on the same layer may come in any order among themselves.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // The last packet's layer is taken as the packets' top; every item above it must be one of the
    // three named below.
    const int topPacket = layers.at(layout::MemberName(layout::kPackets.name, layout::kPackets.count - 1));
    std::vector<std::string> abovePackets;
    for (const std::string& name : painted) {
        if (layers.at(name) > topPacket) {
            abovePackets.push_back(name);
        }
    }
    // Compared in paint order, so the three items' stacking among themselves is fixed too.
    EXPECT_EQ(abovePackets, (std::vector<std::string>{"lblSeconds", "shpFIFO", "lblTime"}));
}

}  // namespace
}  // namespace waitline::test
