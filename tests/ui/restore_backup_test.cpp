// "Restore Backup…" in the window, on the simulated radio: the chooser of the chosen type's
// backups, the question that confirms a restore (Cancel its default), the restore with the
// "Complete" panel and its verification, and the notice of a write stopped part-way that goes
// straight to the question for that write's backup.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "link/frames.hpp"
#include "support/accessible_controls.hpp"
#include "support/fleet_folder.hpp"
#include "support/window_fixture.hpp"
#include "ui/backup_chooser.hpp"
#include "ui/question_box.hpp"
#include "ui/result_panel.hpp"
#include "workspace/restore_choices_model.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;
using test_support::FleetFolder;
using test_support::waitUntil;
using test_support::WindowFixture;

/// Opens "Restore Backup…" from the "More" menu and waits for its backups.
BackupChooser* openChooser(WindowFixture& window) {
    // Triggers every "More" entry whose text matches, mnemonic "&" and ellipsis included. If none
    // matches, nothing is triggered and the lookup below fails.
    for (QAction* entry : window.advanced().moreMenu().actions()) {
        if (entry->text() == QStringLiteral("Restore &Backup\u2026")) {
            EXPECT_TRUE(entry->isEnabled());
            entry->trigger();
        }
    }
    // The chooser must exist as a child of the window and be visible; otherwise the test is failed
    // here and nullptr returned, which callers check with ASSERT_NE.
    BackupChooser* chooser = window.window().findChild<BackupChooser*>();
    if (chooser == nullptr || !chooser->isVisible()) {
        ADD_FAILURE() << "no backup chooser";
        return nullptr;
    }
    // Waits for the chooser's model to finish loading so its rows can be read.
    EXPECT_TRUE(waitUntil([chooser] { return !chooser->model().isLoading(); }));
    return chooser;
}

// Display text of one cell in the chooser's table; columns are named by RestoreChoicesModel's
// constants.
QString cell(const BackupChooser& chooser, int row, int column) {
    return chooser.table().model()->index(row, column).data().toString();
}

/// The radio's original bytes, and its backup read through the window.
struct ReadRadio {
    Bytes original;
    NorixLiveReadResult read;
};

ReadRadio readThroughTheWindow(WindowFixture& window) {
    // Memory is captured before the read, so later checks can tell whether a restore gave back
    // these exact bytes.
    ReadRadio radio{window.link.radio().memory(), {}};
    window.read();
    // at throws when the workspace holds no ZP5K live result, that is, when the read did not
    // finish.
    radio.read = window.workspace().values().liveResults.at(RadioModel::zp5k);
    return radio;
}

TEST(RestoreBackup, ChosenConfirmedRestoredAndVerified) {
    WindowFixture window;
    const ReadRadio radio = readThroughTheWindow(window);
    // Another radio's backup, older, and a ZP5Ki's, which a ZP5K chooser does not offer.
    FleetFolder others(window.link.context.backupFolder,
                       sim::VirtualClock::defaultStart() - std::chrono::hours(24));
    // Dated 24 hours before the virtual clock's start, this backup is older than the window's read
    // and sorts below it.
    others.read(RadioModel::zp5k, "5K0000001");
    others.read(RadioModel::zp5ki, "KI0000002");
    // The radio is programmed and moved past: its write is not verified.
    ASSERT_TRUE(window.press(QStringLiteral("Program")));
    ASSERT_TRUE(waitUntil([&] { return window.workspace().values().showingProgramComplete; }));
    ASSERT_TRUE(window.press(QStringLiteral("OK")));
    // Program changed the memory, so a restore has something to undo.
    ASSERT_NE(window.link.radio().memory(), radio.original);

    std::vector<RadioQuestion> asked;
    // Replaces the confirmation with a recorder that always says yes, so the question's text is
    // checked without any dialog.
    window.view().setRadioConfirmation([&](const RadioQuestion& question) {
        asked.push_back(question);
        return true;
    });
    BackupChooser* chooser = openChooser(window);
    ASSERT_NE(chooser, nullptr);
    // Two ZP5K backups, the window's read and the older 5K0000001; the ZP5Ki backup is not
    // counted.
    EXPECT_TRUE(chooser->summary().text().startsWith("2 ZP5K backups in "));
    EXPECT_EQ(cell(*chooser, 0, RestoreChoicesModel::serial), "5K2604117");
    EXPECT_EQ(cell(*chooser, 0, RestoreChoicesModel::firmware), "V2.14.07");
    // The serial cell's tooltip carries the full identity from the read.
    EXPECT_EQ(chooser->table().model()->index(0, RestoreChoicesModel::serial).data(Qt::ToolTipRole),
              QString::fromStdString(radio.read.radioIdentity));
    EXPECT_EQ(cell(*chooser, 0, RestoreChoicesModel::file),
              QString::fromStdString(radio.read.backupURL.filename().string()));
    EXPECT_EQ(cell(*chooser, 1, RestoreChoicesModel::serial), "5K0000001");
    // The newest is chosen to begin with, and Return on it goes on to the question.
    EXPECT_EQ(chooser->chosenBackup(), radio.read.manifestURL);
    EXPECT_TRUE(chooser->restoreButton().isDefault());
    // Return in the table goes through the default Restore button.
    QTest::keyClick(&chooser->table(), Qt::Key_Return);

    // The result panel appearing marks the end of the restore.
    ASSERT_TRUE(waitUntil([&] { return window.view().resultPanel().isVisible(); }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Restore Backup");
    EXPECT_EQ(asked[0].goAhead, "Restore");
    EXPECT_TRUE(asked[0].message.contains(
        "Backup: " + QString::fromStdString(radio.read.backupURL.filename().string())));
    // The unverified Program write is named in the question; the streamed message is printed only
    // when the check fails.
    EXPECT_TRUE(asked[0].message.contains("has not been verified; the restore replaces it"))
        << asked[0].message.toStdString();
    ResultPanel& panel = window.view().resultPanel();
    EXPECT_EQ(panel.kind(), ResultPanel::Kind::programComplete);
    EXPECT_TRUE(panel.message().startsWith("ZP5K restored from its backup of "));
    // Memory equal to the original bytes shows the backup was written back in full.
    EXPECT_EQ(window.link.radio().memory(), radio.original);

    ASSERT_TRUE(window.press(QStringLiteral("OK")));
    // The same verify path as after a write, and its notice now speaks of a restore.
    window.link.radio().powerCycle();
    window.view().setAdvancedExpanded(true);
    ASSERT_TRUE(window.press(QStringLiteral("Verify Last Write (Optional)")));
    ASSERT_TRUE(window.waitUntilIdle());
    ASSERT_NE(window.view().notice(), nullptr);
    EXPECT_EQ(window.view().notice()->text(), "ZP5K restore verified");
}

TEST(RestoreBackup, CancelInTheChooserOrTheQuestionSendsNothing) {
    WindowFixture window;
    readThroughTheWindow(window);
    // Radio requests and cable port openings counted after the read; both must be unchanged at the
    // end, proving neither cancel reached the radio.
    const auto requests = window.link.radio().received().size();
    const auto opened = window.link.cable.portsOpened();

    BackupChooser* chooser = openChooser(window);
    ASSERT_NE(chooser, nullptr);
    // Escape closes the chooser, and the wait until it is no longer a child of the window shows it
    // was destroyed.
    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.window().findChild<BackupChooser*>() == nullptr; }));

    // The question as the window asks it: Return takes its default, "Cancel".
    window.view().setRadioConfirmation([&window](const RadioQuestion& question) {
        // This time the real askGoAhead dialog is used instead of a recorder.
        return askGoAhead(&window.window(), question.title, question.message, question.goAhead);
    });
    QString defaultButton;
    QTimer answer;
    // Every 20 ms, looks for a visible modal message box whose text is "Restore Backup", records
    // its default button's text (empty when there is none) and presses Return, which takes that
    // default.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (question && question->isVisible() && question->text() == "Restore Backup") {
            defaultButton = question->defaultButton() ? question->defaultButton()->text() : "";
            QTest::keyClick(question, Qt::Key_Return);
        }
    });
    answer.start(20);
    chooser = openChooser(window);
    ASSERT_NE(chooser, nullptr);
    // The Restore button is clicked, not Return, so the question is reached by the mouse path too.
    chooser->restoreButton().click();
    ASSERT_TRUE(waitUntil([&] { return !defaultButton.isEmpty(); }));
    // Stopped so the timer presses nothing in later dialogs.
    answer.stop();
    EXPECT_EQ(defaultButton, "Cancel");
    // Gives any work started by the answer time to begin before checking that none did.
    QTest::qWait(100);
    EXPECT_FALSE(window.workspace().values().isProgramming);
    EXPECT_EQ(window.link.radio().received().size(), requests);
    EXPECT_EQ(window.link.cable.portsOpened(), opened);
}

TEST(RestoreBackup, TheNoticeOfAWriteStoppedPartWayRestoresThatWritesBackup) {
    WindowFixture window;
    const ReadRadio radio = readThroughTheWindow(window);
    // A silence fault on a memory write request matched with at(148) stops Program part-way,
    // leaving memory unlike the original.
    window.link.radio().faults().replies.push_back(sim::ReplyFault::silence(
        sim::RequestMatch{}.command(NorixSerialReader::Command::memoryWrite).at(148)));
    ASSERT_TRUE(window.press(QStringLiteral("Program")));
    ASSERT_TRUE(window.waitUntilIdle());
    QMessageBox* notice = window.view().notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Company programming stopped");
    ASSERT_NE(window.link.radio().memory(), radio.original);

    // Faults are cleared so the restore's own writes get replies.
    window.link.radio().faults().replies.clear();
    std::vector<RadioQuestion> asked;
    window.view().setRadioConfirmation([&](const RadioQuestion& question) {
        asked.push_back(question);
        return true;
    });
    // The notice's "Restore Backup" is pressed through accessibility; it goes straight to the
    // question with no chooser.
    ASSERT_TRUE(pressAccessible(notice, QStringLiteral("Restore Backup")));
    ASSERT_TRUE(waitUntil([&] { return window.view().resultPanel().isVisible(); }));
    ASSERT_EQ(asked.size(), 1u);
    // The question names the backup made by the read before the stopped write.
    EXPECT_TRUE(asked[0].message.contains(
        "Backup: " + QString::fromStdString(radio.read.backupURL.filename().string())));
    // The restore leaves a pending verification that points at that same backup.
    const auto& pending = window.workspace().values().pendingVerification;
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->restoredBackup, radio.read.backupURL);
    EXPECT_EQ(window.link.radio().memory(), radio.original);
}

// The notice of a stopped write is closed by Escape without a restore, and shown again it starts
// on its "OK": a Return then never goes on to the restore's question unseen.
TEST(RestoreBackup, TheStoppedWriteNoticeClosesOnEscapeAndOpensOnItsOK) {
    WindowFixture window;
    readThroughTheWindow(window);
    std::vector<RadioQuestion> asked;
    window.view().setRadioConfirmation([&](const RadioQuestion& question) {
        asked.push_back(question);
        // Answers no and records, so an empty list proves no question was ever put.
        return false;
    });
    // Repeats a stopped write: adds the fault, presses Program, clears the fault, and waits for
    // the notice to be the active window before focus is checked. The notice may be null, which
    // callers assert.
    const auto stopWrite = [&window] {
        window.link.radio().faults().replies.push_back(sim::ReplyFault::silence(
            sim::RequestMatch{}.command(NorixSerialReader::Command::memoryWrite).at(148)));
        EXPECT_TRUE(window.press(QStringLiteral("Program")));
        EXPECT_TRUE(window.waitUntilIdle());
        window.link.radio().faults().replies.clear();
        QMessageBox* notice = window.view().notice();
        EXPECT_NE(notice, nullptr);
        EXPECT_TRUE(notice && QTest::qWaitForWindowActive(notice));
        return notice;
    };

    QMessageBox* notice = stopWrite();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), notice->button(QMessageBox::Ok));
    // Tab moves focus to the restore button, so the Escape after it is pressed there and still
    // closes without a restore.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "noticeRestore");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.view().notice() == nullptr; }));
    EXPECT_TRUE(asked.empty());

    // Time is passed before the second stopped write; its new notice again starts on OK, though
    // the last one closed with focus on the restore button.
    window.passTime(600);
    notice = stopWrite();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), notice->button(QMessageBox::Ok));
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace ferrolink
