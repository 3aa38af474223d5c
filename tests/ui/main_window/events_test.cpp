// Keyboard focus, the combo boxes' event rules with real key events, and the
// rule that no handler runs inside another.
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "engine/invariants.h"
#include "tests/ui/window_fixture.h"

namespace waitline::test {
namespace {

class ShownWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(ShownWindowTest, TabVisitsControlsInOrderStartingOnSourceCombo)
{
    // The expected focus chain, one name per Tab press; SourceCombo appears at both ends, so the
    // last check proves the chain wraps from StartButton back to the first control.
    const char* const order[] = {"SourceCombo",  "ServiceCombo",   "ServerCombo", "QueueCombo", "PauseButton",
                                 "ArrivalCombo", "ServeRateCombo", "StartButton", "SourceCombo"};
    for (const char* name : order) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // An editable box's line edit holds the focus on the box's behalf.
        if (qobject_cast<QLineEdit*>(focus) != nullptr && focus->parentWidget() != nullptr) {
            focus = focus->parentWidget();
        }
        EXPECT_EQ(focus->objectName().toStdString(), name);
        // The key goes to the real focus widget, which for an editable box is its line edit,
        // because that is where a user's Tab lands.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

class ComboEventsTest : public ShownWindowTest {
protected:
    QComboBox* combo(ComboId id) { return driver.combo(id); }
    // Reads the text the model keeps for the box, not the widget's text, so tests can see that the
    // two agree.
    std::string modelText(ComboId id) { return Combo(driver.form().sim.display, id).text; }

    // Puts the focus in the box and selects its whole text, as a user would
    // before typing over it.
    void focusAndSelectAll(ComboId id)
    {
        QComboBox* box = combo(id);
        box->setFocus(Qt::TabFocusReason);
        box->lineEdit()->selectAll();
    }
};

TEST_F(ComboEventsTest, TypingChangesOnlyTheTextWithoutCompletion)
{
    struct Case {
        ComboId id;
        const char* typed;
    };
    // "0" is the start of the entries "0.1", "0.2" and "0.5"; "1" of "10".
    const Case cases[] = {{ComboId::ArrivalCombo, "0"},
                          {ComboId::ServeRateCombo, "0."},
                          {ComboId::QueueCombo, "1"},
                          {ComboId::ServerCombo, "abc"}};
    // Each case is a prefix of an existing entry or, for "abc", no number at all; with no
    // completer the box must keep exactly the typed text, leave its list alone and run no handler.
    for (const Case& c : cases) {
        // Counts runs of the box's handler; typing alone must leave it at zero.
        QSignalSpy chosen(driver.combo(c.id), &ChoiceComboBox::chosen);
        const int entries = combo(c.id)->count();
        // Snapshot of the applied queue length, which typing into any box, not only QueueCombo,
        // must not change.
        const auto queueLength = driver.form().sim.QueueLength;
        focusAndSelectAll(c.id);
        QTest::keyClicks(combo(c.id), QString::fromLatin1(c.typed));
        EXPECT_EQ(combo(c.id)->currentText().toStdString(), c.typed);
        EXPECT_EQ(modelText(c.id), c.typed);
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(combo(c.id)->count(), entries);
        EXPECT_EQ(driver.form().sim.QueueLength, queueLength);
    }
}

TEST_F(ComboEventsTest, EnterAndLeavingTheBoxRunNoHandlerAndInsertNothing)
{
    // Three ways of ending the edit, each tried with a valid number and with "7x", make six runs;
    // all of them must leave the list and the model's applied value alone.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        for (const char* typed : {"5", "7x"}) {
            QSignalSpy chosen(driver.combo(ComboId::QueueCombo), &ChoiceComboBox::chosen);
            const int entries = combo(ComboId::QueueCombo)->count();
            focusAndSelectAll(ComboId::QueueCombo);
            QTest::keyClicks(combo(ComboId::QueueCombo), QString::fromLatin1(typed));
            QTest::keyClick(combo(ComboId::QueueCombo), key);
            // Lets queued events from the key, such as the focus change after Tab, arrive before
            // the checks run.
            QCoreApplication::processEvents();
            EXPECT_EQ(chosen.count(), 0) << typed << " then key " << key;
            EXPECT_EQ(combo(ComboId::QueueCombo)->count(), entries);
            // The queue length is applied only by the box's handler.
            EXPECT_EQ(driver.form().sim.QueueLength, 3);
            // The model still keeps the typed text as the box's text, even though the value was
            // not applied.
            EXPECT_EQ(modelText(ComboId::QueueCombo), typed);
        }
    }
}

TEST_F(ComboEventsTest, ChoosingFromTheListRunsTheHandlerOnce)
{
    QComboBox* box = combo(ComboId::QueueCombo);
    QSignalSpy chosen(driver.combo(ComboId::QueueCombo), &ChoiceComboBox::chosen);
    const int index = box->findText(QStringLiteral("5"));
    ASSERT_GE(index, 0);
    // What the opened list does when the user clicks an entry.
    box->setCurrentIndex(index);
    // Setting the index alone is a program change; emitting activated as well is what marks it as
    // the user's choice.
    Q_EMIT box->activated(index);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(driver.form().sim.QueueLength, 5);
    // The handler also redraws the column for the new length, so the column's top moving shows the
    // drawing followed the choice.
    EXPECT_EQ(driver.form().sim.display.drawing.shpFIFOTop, 296.0F);
    EXPECT_EQ(box->currentText(), QStringLiteral("5"));

    // The same through the tool's entry point, on a list-only box.
    ASSERT_TRUE(driver.chooseEntry(ComboId::SourceCombo, QStringLiteral("Uniform")));
    EXPECT_EQ(modelText(ComboId::SourceCombo), "Uniform");
    EXPECT_EQ(combo(ComboId::SourceCombo)->currentText(), QStringLiteral("Uniform"));
    // Entries are matched exactly, so a different letter case finds none and the call returns
    // false.
    EXPECT_FALSE(driver.chooseEntry(ComboId::SourceCombo, QStringLiteral("uniform")));
}

TEST_F(ComboEventsTest, ProgramChangesRunNoHandler)
{
    QSignalSpy chosen(driver.combo(ComboId::ServerCombo), &ChoiceComboBox::chosen);
    QSignalSpy edited(driver.combo(ComboId::ServerCombo)->lineEdit(), &QLineEdit::textEdited);
    auto& display = driver.form().sim.display;
    display.ServerCombo.list = {"1", "2"};
    display.ServerCombo.text = "2";
    // Pushes the model's list and text into the widget; textEdited fires only for user edits, so
    // neither spy counts, and NumServers keeps its starting value of 1.
    driver.sync();
    EXPECT_EQ(combo(ComboId::ServerCombo)->count(), 2);
    EXPECT_EQ(combo(ComboId::ServerCombo)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(driver.form().sim.NumServers, 1);
}

TEST_F(WindowTest, ToolEntryPointsGoThroughTheWidgets)
{
    // SourceCombo is list-only, so it takes no typing and the call fails.
    EXPECT_FALSE(driver.typeText(ComboId::SourceCombo, QStringLiteral("Regular")));
    ASSERT_TRUE(driver.typeText(ComboId::ArrivalCombo, QStringLiteral("2.5")));
    EXPECT_EQ(driver.form().sim.display.ArrivalCombo.text, "2.5");
    EXPECT_EQ(driver.combo(ComboId::ArrivalCombo)->currentText(), QStringLiteral("2.5"));
    // An empty text is accepted and stored in the model as empty.
    ASSERT_TRUE(driver.typeText(ComboId::ArrivalCombo, QString()));
    EXPECT_EQ(driver.form().sim.display.ArrivalCombo.text, "");

    driver.clickButton(ButtonId::PauseButton);
    EXPECT_EQ(driver.button(ButtonId::PauseButton)->text(), QStringLiteral("Continue"));
    // While paused the move tick is refused, so the call returns false; after Continue both ticks
    // run again.
    EXPECT_FALSE(driver.deliverTimerMove());
    driver.clickButton(ButtonId::PauseButton);
    EXPECT_EQ(driver.button(ButtonId::PauseButton)->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(driver.deliverTimerMove());
    EXPECT_TRUE(driver.deliverTimerCheck());
}

// Fills every packet the source may take, so its next arrival runs out.
void ExhaustPackets(WindowDriver& driver)
{
    driver.clickButton(ButtonId::StartButton);
    // Every packet is made visible in state Right at one spot, then the counts are rebuilt from
    // the packets so the model sees all of them as taken; a zero wait makes the next move tick ask
    // for a new packet.
    Simulation& sim = driver.form().sim;
    for (int i = 0; i < MaxPacket; ++i) {
        Packet& p = sim.packets[static_cast<std::size_t>(i)];
        p.Visible = true;
        p.PacketState = Pkt::Right;
        p.Left = 700;
        p.Top = 100;
    }
    RecountPacketsAndPlaces(sim);
    sim.source.TimeToNextArrival = 0;
}

TEST_F(WindowTest, NothingRunsWhileTheMessageIsShown)
{
    ExhaustPackets(driver);
    std::vector<std::string> messages;
    struct Inside {
        bool tick = true, check = true, load = true;
        double simTime = -1;
    } inside;
    // Inside the message every kind of event is tried: both ticks, a Start click and a queue
    // choice of 7, and each must be refused.
    driver.setMessageHandler([&](std::string_view text) {
        messages.emplace_back(text);
        inside.simTime = driver.form().sim.SimTime;
        inside.tick = driver.deliverTimerMove();
        inside.check = driver.deliverTimerCheck();
        driver.clickButton(ButtonId::StartButton);
        driver.chooseEntry(ComboId::QueueCombo, QStringLiteral("7"));
        EXPECT_TRUE(driver.handlerRunning());
    });
    // The tick that raises the message itself ran, so it returns true.
    EXPECT_TRUE(driver.deliverTimerMove());
    ASSERT_EQ(messages, std::vector<std::string>{"Silly Error: Ran Out of Packets"});
    EXPECT_FALSE(inside.tick);
    EXPECT_FALSE(inside.check);
    // The refused Start click leaves the button as Stop, and the refused choice leaves the queue
    // length at 3.
    EXPECT_EQ(driver.form().sim.display.StartButton, "Stop");
    EXPECT_EQ(driver.form().sim.QueueLength, 3);
    EXPECT_FALSE(driver.handlerRunning());
    // Once the message is gone, events run again.
    EXPECT_TRUE(driver.deliverTimerMove());
    EXPECT_TRUE(driver.deliverTimerCheck());
}

TEST(MessageGuard, RealTimersDoNotTickWhileTheMessageIsShown)
{
    MainWindow window;
    WindowDriver driver(window);
    window.load();
    ExhaustPackets(driver);
    int shown = 0;
    double before = -1;
    double after = -2;
    driver.setMessageHandler([&](std::string_view) {
        ++shown;
        // A modal box runs its own event loop; the timers keep firing in it.
        before = driver.form().sim.SimTime;
        QEventLoop loop;
        // The 120 ms loop spans twelve 10 ms move intervals, so an unchanged SimTime shows that no
        // tick ran inside it.
        QTimer::singleShot(120, &loop, &QEventLoop::quit);
        loop.exec();
        after = driver.form().sim.SimTime;
    });
    ASSERT_TRUE(driver.timerMove()->isActive());
    // Waits up to two seconds for the real move timer to reach the arrival that runs out of
    // packets.
    QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 2000);
    EXPECT_EQ(before, after);
    const double stopped = driver.form().sim.SimTime;
    // And the ticks resume afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(driver.form().sim.SimTime > stopped, 2000);
}

}  // namespace
}  // namespace waitline::test
