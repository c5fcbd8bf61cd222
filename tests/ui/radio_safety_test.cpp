// The window's part in keeping a radio safe: the result panel holds the keyboard and the
// accessibility interface while it shows, Return goes to the focused button before the window's
// default action, and the window does not close under a running operation or an unverified
// write without saying so.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "support/accessible_controls.hpp"
#include "support/window_fixture.hpp"
#include "ui/prominent_button.hpp"
#include "ui/result_panel.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

// A name that cannot be found counts as not disabled, so a control missing from the accessibility
// tree fails the expectations below instead of passing them silently.
bool accessiblyDisabled(QWidget& root, const QString& name) {
    QAccessibleInterface* control = findAccessible(&root, name);
    return control && control->state().disabled;
}

TEST(RadioSafety, TheResultPanelHoldsTheKeyboardAndTheAccessibilityInterface) {
    WindowFixture window;
    // A menu of the window (the demo has one) is closed to the user with the rest.
    QMenu* menu = window.window().menuBar()->addMenu(QStringLiteral("Demo faults"));
    // Advanced is expanded so that its controls, such as Verify and the channel tools, are present
    // to be checked as disabled.
    window.view().setAdvancedExpanded(true);
    window.readAndProgram();
    ResultPanel& panel = window.view().resultPanel();
    ASSERT_TRUE(panel.isVisible());

    EXPECT_EQ(QApplication::focusWidget(), &panel.okButton());
    // Tab goes nowhere else: everything beneath is disabled.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &panel.okButton()) << i;
    }
    for (const QString name :
         {"Refresh Connection", "Radio type", "Channel Announce", "Verify Last Write (Optional)",
          "Apply Company 1-16", "More", "Advanced channel tools"}) {
        EXPECT_TRUE(accessiblyDisabled(window.window(), name)) << name.toStdString();
        // pressAccessible must fail on each control, so a screen reader cannot press past the
        // panel either.
        EXPECT_FALSE(pressAccessible(&window.window(), name)) << name.toStdString();
    }
    // It is enough for either the menu's action or the whole menu bar to be disabled.
    EXPECT_FALSE(menu->menuAction()->isEnabled() && window.window().menuBar()->isEnabled());
    // The write still awaits its verification.
    EXPECT_TRUE(window.workspace().values().pendingVerification);

    // Dismissing the panel changes the pending verification into an optional one and gives the
    // menu bar and the controls back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(window.workspace().values().optionalVerification);
    EXPECT_TRUE(window.window().menuBar()->isEnabled());
    EXPECT_FALSE(accessiblyDisabled(window.window(), QStringLiteral("Refresh Connection")));
}

TEST(RadioSafety, ReturnPressesTheFocusedButtonNotTheDefaultAction) {
    WindowFixture window;
    // After OK and the simulated restart of the radio, Read becomes the default action, so a stray
    // Return would start a read unless the focused control takes it.
    window.readAndProgram();
    ASSERT_TRUE(window.press(QStringLiteral("OK")));
    window.link.radio().powerCycle();
    window.view().setAdvancedExpanded(true);
    // Read is the window's default action now, yet Return on a focused Verify verifies.
    ASSERT_TRUE(window.bar().readButton().isEnabled());
    {
        SCOPED_TRACE("a focused picker takes Return: nothing starts");
        window.bar().radioTypePicker().setFocus();
        QTest::keyClick(&window.bar().radioTypePicker(), Qt::Key_Return);
        EXPECT_FALSE(window.workspace().values().isLiveReading);
        EXPECT_FALSE(window.workspace().values().isProgramming);
    }
    QPushButton& verify = window.advanced().verifyButton();
    verify.setFocus();
    ASSERT_TRUE(verify.hasFocus());
    // Return on the focused Verify starts the verification, which counts as programming while
    // pendingVerification stays set, and no read starts.
    QTest::keyClick(&verify, Qt::Key_Return);
    EXPECT_FALSE(window.workspace().values().isLiveReading);
    EXPECT_TRUE(window.workspace().values().isProgramming);
    EXPECT_TRUE(window.workspace().values().pendingVerification);
    ASSERT_TRUE(window.waitUntilIdle());
    EXPECT_EQ(window.workspace().values().noticeTitle, "ZP5K programming verified");
}

TEST(RadioSafety, ClosingIsRefusedWhileARadioIsReadAndConfirmedForAnUnverifiedWrite) {
    WindowFixture window;
    std::vector<CloseDecision> asked;
    bool answer = false;
    // The hook records each close question and answers with answer, which is false until the final
    // close.
    window.app->setCloseConfirmation([&](const CloseDecision& question) {
        asked.push_back(question);
        return answer;
    });
    // The read is held partway through by the fixture's gate, so a close is attempted while the
    // read is running.
    ASSERT_NO_FATAL_FAILURE(window.startReadHeldAt(100));

    // A close during the read is refused with a warning notice instead of the close question, so
    // asked stays empty.
    EXPECT_FALSE(window.window().close());
    EXPECT_TRUE(window.window().isVisible());
    ASSERT_TRUE(waitUntil([&] { return window.view().notice() != nullptr; }));
    EXPECT_EQ(window.view().notice()->text(), "Ferrolink is still working");
    EXPECT_EQ(window.view().notice()->informativeText(),
              "A radio is being read. Close Ferrolink once the read has finished.");
    EXPECT_EQ(window.view().notice()->icon(), QMessageBox::Warning);
    EXPECT_TRUE(asked.empty());
    window.gate.release();
    ASSERT_TRUE(window.waitUntilIdle());
    ASSERT_TRUE(pressAccessible(window.view().notice(), QStringLiteral("OK")));
    ASSERT_TRUE(waitUntil([&] { return !window.workspace().values().showingNotice; }));

    ASSERT_TRUE(window.press(QStringLiteral("Program")));
    ASSERT_TRUE(waitUntil([&] { return window.workspace().values().showingProgramComplete; }));
    const std::filesystem::path record = window.workspace().values().unverifiedWriteRecord;
    ASSERT_FALSE(record.empty());
    // After the write the close asks exactly once, and the message includes the command-line
    // verify call with the record's path and the cable's port.
    EXPECT_FALSE(window.window().close());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Write not verified");
    EXPECT_TRUE(asked[0].message.contains(
        "ferrolink-cli verify " + QString::fromStdString(record.string()) + " --port /dev/ttyUSB0"))
        << asked[0].message.toStdString();
    EXPECT_TRUE(window.window().isVisible());
    // Once the hook answers yes, the same close goes through and the window hides.
    answer = true;
    EXPECT_TRUE(window.window().close());
    EXPECT_FALSE(window.window().isVisible());
}

}  // namespace
}  // namespace ferrolink
