// The window driven as a technician drives it, offscreen, against a workspace on the simulated
// radio in virtual time: the enabling rules, the stage texts, the busy indicator, the result
// panel and the notice, through the real widgets and the accessibility interface.

#include "ui/content_view.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "ferrolink_version.hpp"
#include "sim/fault_plan.hpp"
#include "support/accessible_controls.hpp"
#include "support/window_fixture.hpp"
#include "ui/channel_table.hpp"
#include "ui/colors.hpp"
#include "ui/prominent_button.hpp"
#include "ui/result_panel.hpp"
#include "ui/working_indicator.hpp"
#include "workspace/content_state.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

const QString readyText = QStringLiteral("ZP5K read and backed up. Ready to program.");

// Checks the one main window: its title is "Ferrolink v" followed by ferrolinkVersion, it is at
// least 1080 by 260, and both the title and a second "HALVERSTONE v" text carrying the same
// version can be found through the accessibility interface.
TEST(ContentView, OneWindowTitledWithTheVersion) {
    WindowFixture window;
    const QString version = QString::fromUtf8(ferrolinkVersion);
    EXPECT_EQ(window.window().windowTitle(), "Ferrolink v" + version);
    EXPECT_GE(window.window().minimumSize().width(), 1080);
    EXPECT_GE(window.window().minimumSize().height(), 260);
    EXPECT_TRUE(findAccessible(&window.window(), "Ferrolink v" + version));
    EXPECT_TRUE(findAccessible(&window.window(), "HALVERSTONE v" + version));
    // No menu: nothing in the window opens another one.
    EXPECT_TRUE(window.window().findChildren<QMenuBar*>().isEmpty());
}

// Only a cable is chosen here, so the radio type is still the placeholder, and that alone keeps
// both Read and Program disabled.
TEST(ContentView, NoModelSelectedKeepsReadDisabled) {
    WindowFixture window;
    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    // The picker shows the bare device name, but the workspace stores the full device path built
    // from it, e.g. "ttyUSB0" becomes "/dev/ttyUSB0".
    EXPECT_EQ(window.workspace().values().autoPort, "/dev/ttyUSB0");
    EXPECT_FALSE(window.bar().readButton().isEnabled());
    EXPECT_FALSE(window.bar().programButton().isEnabled());
    EXPECT_EQ(window.bar().stageStatusLabel().text(),
              "Choose ZP5K or ZP5Ki, then read the attached radio.");
    // Return does nothing either.
    QTest::keyClick(&window.view(), Qt::Key_Return);
    // Neither a live read nor a notice follows, which shows the keypress was ignored rather than
    // turned into an error.
    EXPECT_FALSE(window.workspace().values().isLiveReading);
    EXPECT_FALSE(window.workspace().values().showingNotice);
}

// Each picker starts with a placeholder entry, so its count of 3 is the placeholder plus two real
// entries: the fixture's two cables, or the two radio models.
TEST(ContentView, CablesListedByDeviceName) {
    WindowFixture window;
    QComboBox& cables = window.bar().cablePicker();
    ASSERT_EQ(cables.count(), 3);
    EXPECT_EQ(cables.itemText(0), "Choose programming cable…");
    EXPECT_EQ(cables.itemText(1), "ttyUSB0");
    EXPECT_EQ(cables.itemText(2), "ttyUSB1");
    QComboBox& types = window.bar().radioTypePicker();
    ASSERT_EQ(types.count(), 3);
    EXPECT_EQ(types.itemText(0), "Choose type…");
    EXPECT_EQ(types.itemText(1), "ZP5K");
    EXPECT_EQ(types.itemText(2), "ZP5Ki");
    ASSERT_TRUE(window.choose(types, QStringLiteral("ZP5Ki")));
    // Picking by display text sets the workspace's selectedRadioModel, and the stage text names
    // the chosen model.
    EXPECT_EQ(window.workspace().values().selectedRadioModel, RadioModel::zp5ki);
    EXPECT_EQ(window.bar().stageStatusLabel().text(),
              "ZP5Ki selected. Ready to read the attached radio.");
}

// Runs a whole read by keyboard, then checks that Program is tied to the cable that was read:
// another cable disables it and stops its pulse, and returning to the first cable re-enables it.
TEST(ContentView, ReturnReadsThenProgramPulsesUntilAnotherCableIsChosen) {
    WindowFixture window;
    ASSERT_TRUE(window.choose(window.bar().radioTypePicker(), QStringLiteral("ZP5K")));
    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    EXPECT_TRUE(window.bar().readButton().isEnabled());
    EXPECT_FALSE(window.bar().programButton().isPulsing());

    // Return only acts on the view when it has focus. waitUntilIdle then blocks until the read has
    // finished and autoReadyModel is set.
    window.view().setFocus();
    QTest::keyClick(&window.view(), Qt::Key_Return);
    ASSERT_TRUE(window.waitUntilIdle());
    ASSERT_EQ(window.workspace().values().autoReadyModel, RadioModel::zp5k);

    ProminentButton& program = window.bar().programButton();
    EXPECT_FALSE(window.bar().readButton().isEnabled());
    EXPECT_TRUE(program.isEnabled());
    EXPECT_TRUE(program.isPulsing());
    // isPulsing alone only reports the flag, so the test also waits for the animated pulse value
    // to pass 0.5, proving the animation actually runs.
    EXPECT_TRUE(waitUntil([&] { return program.pulse() > 0.5; }));
    EXPECT_EQ(window.bar().stageStatusLabel().text(), readyText);

    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB1")));
    EXPECT_FALSE(program.isEnabled());
    EXPECT_FALSE(program.isPulsing());
    // The pulse fades out rather than stopping at once, so the test waits up to 1000 ms for it to
    // reach 0.
    EXPECT_TRUE(waitUntil([&] { return program.pulse() == 0; }, 1000));
    // Neither Read (a radio is ready) nor Program (on another cable) answers Return.
    QTest::keyClick(&window.view(), Qt::Key_Return);
    EXPECT_FALSE(window.workspace().values().isProgramming);
    EXPECT_FALSE(window.workspace().values().isLiveReading);

    // Back on the cable that was read, Return programs.
    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    EXPECT_TRUE(program.isPulsing());
    window.view().setFocus();
    QTest::keyClick(&window.view(), Qt::Key_Return);
    // Programming finishes asynchronously, so the test waits for showingProgramComplete instead of
    // checking it straight after the key.
    EXPECT_TRUE(waitUntil([&] { return window.workspace().values().showingProgramComplete; }));
}

// Holds a read mid-transfer so every busy-state control can be inspected while the read is still
// running.
TEST(ContentView, DuringAReadTheIndicatorTurnsAndCounts) {
    WindowFixture window;
    // Held once long enough for the workspace to publish the blocks that follow, then again.
    ASSERT_NO_FATAL_FAILURE(window.startReadHeldAt(100));
    QTest::qWait(80);
    // The next hold is set before releasing the first one; otherwise the read would run straight
    // to its end and there would be no busy state left to inspect.
    window.gate.pauseAtWrite(300);
    window.gate.release();
    // All assertions below depend on the read being stopped at the second hold, so the test waits
    // for the gate to report paused.
    ASSERT_TRUE(waitUntil([&] { return window.gate.paused(); }));

    const WorkspaceModel& ws = window.workspace();
    EXPECT_EQ(window.bar().readButton().text(), "Reading…");
    EXPECT_FALSE(window.bar().readButton().isEnabled());
    EXPECT_FALSE(window.bar().radioTypePicker().isEnabled());
    EXPECT_FALSE(window.view().refreshConnectionButton().isEnabled());
    EXPECT_EQ(window.bar().activityLabel().text(), "Reading");
    EXPECT_TRUE(window.bar().activityLabel().isVisible());
    EXPECT_EQ(window.bar().stageStatusLabel().text(),
              "Reading and identifying the attached radio…");

    WorkingIndicator& indicator = window.view().indicator();
    EXPECT_TRUE(indicator.isVisible());
    EXPECT_TRUE(indicator.isTurning());
    EXPECT_TRUE(findAccessible(&window.window(), QStringLiteral("Reading in progress")));
    // The indicator is centred on the view, not placed at a corner or in the bar.
    EXPECT_EQ(indicator.geometry().center(), window.view().rect().center());
    // The count follows the workspace's published progress.
    ASSERT_TRUE(waitUntil([&] { return ws.values().progressDone > 0; }, 3000));
    // The total is 650 blocks, and the indicator's text is "done / total": if progressDone is 120,
    // countText is "120 / 650".
    EXPECT_EQ(ws.values().progressTotal, 650);
    EXPECT_EQ(indicator.countText(), QStringLiteral("%1 / 650").arg(ws.values().progressDone));

    // Releasing the gate lets the read finish. Afterwards the indicator stops and hides, and the
    // Read button gets back its label with the mnemonic marker.
    window.gate.release();
    ASSERT_TRUE(window.waitUntilIdle());
    EXPECT_FALSE(indicator.isVisible());
    EXPECT_FALSE(indicator.isTurning());
    EXPECT_FALSE(window.bar().activityLabel().isVisible());
    EXPECT_EQ(window.bar().readButton().text(), "&Read Radio");
    EXPECT_TRUE(window.bar().radioTypePicker().isEnabled());
}

// A silence fault is queued on the simulated radio's replies, so the read gets no answer and
// fails.
TEST(ContentView, ReadFailurePanelOkOnlyClosesIt) {
    WindowFixture window;
    window.link.radio().faults().replies.push_back(sim::ReplyFault::silence(sim::RequestMatch{}));
    // The channels are saved before the read so the test can show that a failed read leaves them
    // unchanged.
    const auto channelsBefore = window.workspace().channels();
    window.read();

    ResultPanel& panel = window.view().resultPanel();
    ASSERT_TRUE(panel.isVisible());
    // The result panel covers the whole view, so nothing beneath it can be clicked while it shows.
    EXPECT_EQ(panel.geometry(), window.view().rect());
    EXPECT_EQ(panel.title(), "Read Failed");
    EXPECT_EQ(panel.message(), window.workspace().values().readFailureMessage);
    EXPECT_FALSE(panel.message().isEmpty());
    QAccessibleInterface* card = findAccessible(&window.window(), QStringLiteral("Read Failed"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(findAccessible(&window.window(), window.workspace().values().readFailureMessage));
    // Read stays disabled while the panel is up, and only becomes enabled again once OK is
    // pressed.
    EXPECT_FALSE(window.bar().readButton().isEnabled());

    // The status is saved before OK is pressed, to show that closing the panel leaves it as the
    // failure set it.
    const QString status = window.workspace().values().liveReadStatus;
    EXPECT_EQ(status, "ZP5K read stopped safely. No write was attempted.");
    // Return presses the panel's OK.
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(window.workspace().values().showingReadFailure);
    EXPECT_EQ(window.workspace().values().liveReadStatus, status);
    EXPECT_EQ(window.workspace().channels(), channelsBefore);
    // A failed read leaves no ready model, so Program has nothing it could write.
    EXPECT_FALSE(window.workspace().values().autoReadyModel);
    EXPECT_TRUE(window.bar().readButton().isEnabled());
}

TEST(ContentView, CompletePanelOkMovesOnToTheNextRadio) {
    WindowFixture window;
    window.readAndProgram();
    ResultPanel& panel = window.view().resultPanel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.title(), "Complete");
    EXPECT_EQ(panel.message(), "ZP5K programmed successfully.");
    // While "Complete" covers the view, both Program and the radio type picker stay disabled until
    // OK is pressed.
    EXPECT_FALSE(window.bar().programButton().isEnabled());
    EXPECT_FALSE(window.bar().radioTypePicker().isEnabled());

    // While the write awaits verification, the advanced section offers to verify it.
    window.view().setAdvancedExpanded(true);
    EXPECT_TRUE(window.advanced().verifyButton().isVisible());

    ASSERT_TRUE(window.press(QStringLiteral("OK")));
    EXPECT_FALSE(panel.isVisible());
    const WorkspaceModel& ws = window.workspace();
    // Acknowledging "Complete" turns the pending verification into an optional one. That keeps
    // Verify offered after Read has been reset for the next radio.
    EXPECT_FALSE(ws.values().pendingVerification);
    EXPECT_TRUE(ws.values().optionalVerification);
    EXPECT_FALSE(ws.values().autoReadyModel);
    EXPECT_EQ(window.bar().stageStatusLabel().text(),
              "Complete. Attach the next ZP5K and click Read Radio.");
    EXPECT_TRUE(window.bar().readButton().isEnabled());
    EXPECT_TRUE(window.bar().radioTypePicker().isEnabled());
    EXPECT_TRUE(window.advanced().verifyButton().isVisible());
    EXPECT_TRUE(window.advanced().verifyButton().isEnabled());
    // The origin, shown again while the panel still covered the section, is in the secondary
    // colour of enabled text, not in the grey of a disabled one.
    const QLabel& origin = window.advanced().origin();
    EXPECT_EQ(origin.text(), "Awaiting RCD backups");
    // The origin label's active WindowText colour must equal Colors::secondary of the section's
    // palette, not a disabled grey.
    EXPECT_EQ(origin.palette().color(QPalette::Active, QPalette::WindowText),
              Colors::secondary(window.advanced().palette()));

    // Choosing no cable leaves Verify visible but disabled; a new read removes it.
    ASSERT_TRUE(
        window.choose(window.bar().cablePicker(), QStringLiteral("Choose programming cable…")));
    // Going back to the placeholder cable leaves Verify with nothing to talk to, so it is disabled
    // but stays visible.
    EXPECT_FALSE(window.advanced().verifyButton().isEnabled());
    window.read();
    // A new read replaces the written radio, so the optional verification and its button are gone.
    EXPECT_FALSE(ws.values().optionalVerification);
    EXPECT_FALSE(window.advanced().verifyButton().isVisible());
}

TEST(ContentView, VerifyingShowsItsIndicatorAndEndsInTheNotice) {
    WindowFixture window;
    window.readAndProgram();
    ASSERT_TRUE(window.press(QStringLiteral("OK")));
    // The simulated radio is power-cycled after the write, before Verify is pressed.
    window.link.radio().powerCycle();

    ASSERT_TRUE(window.press(QStringLiteral("Advanced channel tools")));
    ASSERT_TRUE(window.view().advancedExpanded());
    // The gate holds the verification at write 200 so the "Verifying" state can be checked before
    // it ends.
    window.gate.pauseAtWrite(200);
    ASSERT_TRUE(window.press(QStringLiteral("Verify Last Write (Optional)")));
    ASSERT_TRUE(waitUntil([&] { return window.gate.paused(); }));
    EXPECT_EQ(window.bar().activityLabel().text(), "Verifying");
    EXPECT_TRUE(findAccessible(&window.window(), QStringLiteral("Verifying in progress")));
    EXPECT_FALSE(window.advanced().verifyButton().isEnabled());
    EXPECT_FALSE(window.view().refreshConnectionButton().isEnabled());
    window.gate.release();
    ASSERT_TRUE(window.waitUntilIdle());

    // The notice opens asynchronously after the verification, so the test waits for the view to
    // report one.
    ASSERT_TRUE(waitUntil([&] { return window.view().notice() != nullptr; }));
    QMessageBox* notice = window.view().notice();
    EXPECT_EQ(notice->text(), "ZP5K programming verified");
    EXPECT_EQ(notice->informativeText(), window.workspace().values().noticeMessage);
    EXPECT_TRUE(notice->informativeText().contains("Report: "));
    // The notice's accessible Name is its main text and its Description is the workspace's
    // noticeMessage, which includes a "Report: " part.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    EXPECT_EQ(accessible->text(QAccessible::Name), "ZP5K programming verified");
    EXPECT_EQ(accessible->text(QAccessible::Description),
              window.workspace().values().noticeMessage);
    // Pressing OK through the accessibility interface clears showingNotice, the view then reports
    // no notice, and Verify is hidden because the verification is used up.
    ASSERT_TRUE(pressAccessible(notice, QStringLiteral("OK")));
    EXPECT_TRUE(waitUntil([&] { return !window.workspace().values().showingNotice; }));
    EXPECT_EQ(window.view().notice(), nullptr);
    EXPECT_FALSE(window.advanced().verifyButton().isVisible());
}

// Checks that each listed control can be found by its accessible name and is a button whose text,
// with its mnemonic marker removed, equals that name: e.g. "&Read Radio" becomes "Read Radio".
TEST(ContentView, EveryControlIsNamedAsItIsLabelled) {
    WindowFixture window;
    window.view().setAdvancedExpanded(true);
    const QStringList buttons{"Read Radio",
                              "Program",
                              "Refresh Connection",
                              "Refresh Cables",
                              "Apply Company 1-16",
                              "Open Plan",
                              "Save Plan",
                              "More",
                              "Advanced channel tools",
                              "Channel Announce"};
    for (const QString& name : buttons) {
        QAccessibleInterface* control = findAccessible(&window.window(), name);
        ASSERT_TRUE(control) << name.toStdString();
        auto* button = qobject_cast<QAbstractButton*>(control->object());
        ASSERT_TRUE(button) << name.toStdString();
        // The text shows the name, with its mnemonic marked.
        EXPECT_EQ(QString(button->text()).remove(QLatin1Char('&')), name);
    }
    // The two pickers are looked up with the ComboBox role, so a label with the same name cannot
    // satisfy the lookup.
    for (const QString& name :
         {QStringLiteral("Radio type"), QStringLiteral("Programming cable")}) {
        QAccessibleInterface* picker =
            findAccessible(&window.window(), name, QAccessible::ComboBox);
        ASSERT_TRUE(picker) << name.toStdString();
        EXPECT_TRUE(qobject_cast<QComboBox*>(picker->object()));
    }
    // On the screen, the radio type picker's label shows; the cable picker's entries say enough.
    QAccessibleInterface* typeLabel =
        findAccessible(&window.window(), QStringLiteral("Radio type"), QAccessible::StaticText);
    ASSERT_TRUE(typeLabel);
    EXPECT_TRUE(static_cast<QWidget*>(typeLabel->object())->isVisible());
    // The cable picker has no visible label: it is named only through accessibility, since its
    // entries already say what it holds.
    EXPECT_FALSE(findAccessible(&window.window(), QStringLiteral("Programming cable"),
                                QAccessible::StaticText));

    // Pressed through the accessibility interface, they act.
    ASSERT_TRUE(window.press(QStringLiteral("Channel Announce")));
    EXPECT_TRUE(window.workspace().values().channelAnnounceEnabled);
    ASSERT_TRUE(window.press(QStringLiteral("Advanced channel tools")));
    // The section was expanded at the start, so this press collapses it, and after that a control
    // inside it such as Save Plan can no longer be found.
    EXPECT_FALSE(window.view().advancedExpanded());
    EXPECT_FALSE(findAccessible(&window.window(), QStringLiteral("Save Plan")));
    // Disabled controls refuse a press.
    EXPECT_FALSE(pressAccessible(&window.window(), QStringLiteral("Read Radio")));
}

// The fixture's file dialog answers with a path that does not exist, so Open Plan fails into a
// notice and the channels stay unchanged.
TEST(ContentView, NoticeShowsTitleAndMessageUntilOk) {
    WindowFixture window;
    window.files.answers.push_back(QStringLiteral("/nonexistent/plan.json"));
    window.view().setAdvancedExpanded(true);
    const auto channelsBefore = window.workspace().channels();
    ASSERT_TRUE(window.press(QStringLiteral("Open Plan")));
    ASSERT_TRUE(waitUntil([&] { return window.view().notice() != nullptr; }));
    QMessageBox* notice = window.view().notice();
    // The notice's main text comes from the workspace's noticeTitle and its informative text from
    // noticeMessage.
    EXPECT_EQ(notice->text(), window.workspace().values().noticeTitle);
    EXPECT_EQ(notice->text(), "Could not open plan");
    EXPECT_EQ(notice->informativeText(), window.workspace().values().noticeMessage);
    EXPECT_EQ(window.workspace().channels(), channelsBefore);
    // Return acts as the notice's OK: it clears showingNotice, and the view then reports no
    // notice.
    QTest::keyClick(notice, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !window.workspace().values().showingNotice; }));
    EXPECT_EQ(window.view().notice(), nullptr);
}

// The advanced section starts closed with its table hidden. Its origin label reads "Awaiting RCD
// backups" until a read, then names the master model; Verify stays hidden because nothing has been
// written.
TEST(ContentView, AdvancedSectionStartsClosedAndShowsOrigin) {
    WindowFixture window;
    EXPECT_FALSE(window.view().advancedExpanded());
    EXPECT_FALSE(window.advanced().table().isVisible());
    window.view().setAdvancedExpanded(true);
    EXPECT_TRUE(window.advanced().table().isVisible());
    EXPECT_EQ(window.advanced().origin().text(), "Awaiting RCD backups");
    EXPECT_FALSE(window.advanced().verifyButton().isVisible());
    window.read();
    EXPECT_EQ(window.advanced().origin().text(), "Master: ZP5K");
    // The window grew to show the table, and still keeps its minimum.
    EXPECT_GE(window.window().height(), 500);
}

}  // namespace
}  // namespace ferrolink
