// The window at the keyboard alone: each row a start state, the keys a technician presses (real
// key events, where the focus is) and what must still hold. No radio operation starts from a
// place the technician cannot see, a double press after a panel closes reaches nothing, and the
// focus goes where the next step is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/file_contents.hpp"
#include "support/window_fixture.hpp"
#include "ui/channel_table.hpp"
#include "ui/key_quiet_period.hpp"
#include "ui/prominent_button.hpp"
#include "ui/question_box.hpp"
#include "ui/result_panel.hpp"
#include "ui/window_actions.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

/// A key and its modifiers; `Qt::Key_unknown` lets the half second after a closing pass.
struct Key {
    // The test loop compares this with Qt::Key_unknown; that value passes time instead of typing.
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// In the test loop this value adds 600 ms to the held key clock rather than pressing anything.
const Key halfSecond{Qt::Key_unknown};
const Key enter{Qt::Key_Return};

// True when no read, program or cable refresh runs. These are the same flags waitUntilIdle waits
// on.
bool nothingStarted(const WindowFixture& w) {
    const WorkspaceValues& v = w.workspace().values();
    return !v.isLiveReading && !v.isProgramming && !v.isRefreshingConnection;
}

QWidget* focus() {
    return QApplication::focusWidget();
}

// Start states.
void idle(WindowFixture& w) {
    // Leaves the keyboard focus on the cable picker, because choose() focuses each picker it sets.
    ASSERT_TRUE(w.choose(w.bar().radioTypePicker(), QStringLiteral("ZP5K")));
    ASSERT_TRUE(w.choose(w.bar().cablePicker(), QStringLiteral("ttyUSB0")));
}
void ready(WindowFixture& w) {
    w.read();
}
/// Ready, with a notice over the window whose "OK" has the focus.
void noticeOverProgram(WindowFixture& w) {
    // After the read the focus is on Program, so the notice's OK sits over it. A second Return
    // that slipped through would program.
    w.read();
    w.workspace().show(QStringLiteral("Plan saved"), QStringLiteral("Saved."));
    ASSERT_TRUE(waitUntil([&] { return w.view().notice() != nullptr; }));
    // The notice must be the active window so that type() sends keys to it and not to the main
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.view().notice()));
}
void complete(WindowFixture& w) {
    w.readAndProgram();
}
/// "Complete" closed: the write awaits its optional verification.
void movedOn(WindowFixture& w) {
    w.readAndProgram();
    // This Return comes before holdTime, under the fixture's running clock, so the quiet period
    // does not swallow it.
    w.type(Qt::Key_Return);
    ASSERT_TRUE(w.workspace().values().optionalVerification);
}

struct Row {
    const char* name;
    std::function<void(WindowFixture&)> start;
    std::vector<Key> keys;
    std::function<void(WindowFixture&)> holds;
};

TEST(WindowKeys, EachKeySequenceLeavesTheRadioSafe) {
    const Row rows[] = {
        {"a double Return on \"Complete\": the second reaches nothing",
         complete,
         {enter, enter},
         [](WindowFixture& w) {
             // The first Return closes Complete. The second falls inside the held quiet period and
             // is dropped, so verification is still offered and no read starts.
             EXPECT_TRUE(nothingStarted(w));
             EXPECT_TRUE(w.workspace().values().optionalVerification);
             EXPECT_EQ(focus(), &w.bar().radioTypePicker());
         }},
        {"after \"Complete\" the focus is on the radio type, where Return reads nothing",
         complete,
         {enter, halfSecond, enter, enter},
         [](WindowFixture& w) {
             // Here the second Return comes after the quiet period and lands on the radio type
             // picker. The third shows that Return there still starts no read.
             EXPECT_TRUE(nothingStarted(w));
             EXPECT_TRUE(w.workspace().values().optionalVerification);
             EXPECT_EQ(focus(), &w.bar().radioTypePicker());
         }},
        {"a double Return on a notice over Program: the second reaches nothing",
         noticeOverProgram,
         {enter, enter},
         [](WindowFixture& w) {
             // The notice closes, but Program under it is not pressed, so Complete never shows.
             EXPECT_EQ(w.view().notice(), nullptr);
             EXPECT_TRUE(nothingStarted(w));
             EXPECT_FALSE(w.workspace().values().showingProgramComplete);
         }},
        {"half a second later Return on Program writes",
         noticeOverProgram,
         {enter, halfSecond, enter},
         [](WindowFixture& w) {
             // With 600 ms between them, the second Return reaches the focused Program and the
             // write runs through to Complete.
             EXPECT_TRUE(waitUntil([&] { return w.workspace().values().showingProgramComplete; }));
         }},
        {"after a read the focus is on Program, drawn as the default",
         ready,
         {},
         [](WindowFixture& w) {
             // No keys are typed: only the focus and default button left by read() are checked.
             EXPECT_EQ(focus(), &w.bar().programButton());
             EXPECT_TRUE(w.bar().programButton().isDefault());
             EXPECT_FALSE(w.bar().readButton().isDefault());
         }},
        {"Return on the focused Program writes",
         ready,
         {enter},
         [](WindowFixture& w) {
             EXPECT_TRUE(waitUntil([&] { return w.workspace().values().showingProgramComplete; }));
         }},
        {"Return on the radio type picker does not read",
         idle,
         {{Qt::Key_Tab, Qt::ShiftModifier}, enter},
         [](WindowFixture& w) {
             // Shift+Tab from the cable picker reaches the radio type picker.
             EXPECT_EQ(focus(), &w.bar().radioTypePicker());
             EXPECT_TRUE(nothingStarted(w));
         }},
        {"Return on Channel Announce reaches Read, the default drawn as such",
         idle,
         {{Qt::Key_Tab}, enter},
         [](WindowFixture& w) {
             // Either state is accepted, because the read that Return starts may already be
             // running when this is checked.
             EXPECT_TRUE(w.bar().readButton().isDefault() || w.workspace().values().isLiveReading);
             EXPECT_TRUE(w.waitUntilIdle());
             EXPECT_EQ(w.workspace().values().autoReadyModel, RadioModel::zp5k);
         }},
        {"Return in the channel table does not program",
         [](WindowFixture& w) {
             // Expanded before the read so that the table is visible when it takes the focus.
             w.view().setAdvancedExpanded(true);
             ready(w);
             w.advanced().table().setFocus();
         },
         {enter, {Qt::Key_Escape}},
         [](WindowFixture& w) {
             EXPECT_TRUE(nothingStarted(w));
             EXPECT_FALSE(w.workspace().values().showingProgramComplete);
         }},
        {"letters alone start nothing",
         ready,
         {{Qt::Key_Tab}, {Qt::Key_R}, {Qt::Key_P}, {Qt::Key_F5}},
         [](WindowFixture& w) {
             // Neither plain letters nor F5 may leave a read, write or refresh running, or reach
             // Program.
             EXPECT_TRUE(nothingStarted(w));
             EXPECT_FALSE(w.workspace().values().showingProgramComplete);
         }},
        {"Alt+R reads; the focus leaves the disabled Read for a control that shows it",
         idle,
         {{Qt::Key_R, Qt::AltModifier}},
         [](WindowFixture& w) {
             // Checked after the read ends, when Program is the next step.
             EXPECT_TRUE(w.waitUntilIdle());
             EXPECT_EQ(w.workspace().values().autoReadyModel, RadioModel::zp5k);
             EXPECT_EQ(focus(), &w.bar().programButton());
         }},
        {"Alt+P programs",
         ready,
         {{Qt::Key_P, Qt::AltModifier}},
         [](WindowFixture& w) {
             EXPECT_TRUE(waitUntil([&] { return w.workspace().values().showingProgramComplete; }));
             // type() waits 150 ms for the mnemonic's animated click; after that, the focus must
             // be on the result panel's OK.
             EXPECT_EQ(focus(), &w.view().resultPanel().okButton());
         }},
        {"the content is no Tab stop: Tab only visits controls",
         ready,
         {{Qt::Key_Tab},
          {Qt::Key_Tab},
          {Qt::Key_Tab},
          {Qt::Key_Tab},
          {Qt::Key_Tab},
          {Qt::Key_Tab},
          {Qt::Key_Tab},
          {Qt::Key_Tab}},
         [](WindowFixture& w) {
             // Wherever eight Tabs end, the focus must be on a visible, enabled control and never
             // on the content view itself.
             EXPECT_NE(focus(), &w.view());
             EXPECT_TRUE(focus() && focus()->isVisible() && focus()->isEnabled());
             EXPECT_TRUE(nothingStarted(w));
         }},
        {"the question before reading the unverified radio: Return takes its default Cancel",
         movedOn,
         {halfSecond, {Qt::Key_R, Qt::AltModifier}},
         [](WindowFixture& w) {
             // The confirmation set in the loop declines, as Return on the default Cancel would.
             // The read therefore never starts and the unverified write stays pending.
             EXPECT_TRUE(nothingStarted(w));
             EXPECT_TRUE(w.workspace().values().optionalVerification);
         }},
        {"after a verification its OK has the focus, then the radio type",
         [](WindowFixture& w) {
             movedOn(w);
             w.link.radio().powerCycle();
         },
         {halfSecond, {Qt::Key_D, Qt::AltModifier}, {Qt::Key_V, Qt::AltModifier}},
         [](WindowFixture& w) {
             // A failing ASSERT here leaves only this lambda, so the loop goes on to the next row.
             ASSERT_TRUE(w.waitUntilIdle());
             ASSERT_TRUE(w.view().notice());
             EXPECT_EQ(w.view().notice()->text(), "ZP5K programming verified");
             EXPECT_EQ(focus(), w.view().notice()->button(QMessageBox::Ok));
             w.type(Qt::Key_Return);
             EXPECT_EQ(w.view().notice(), nullptr);
             // Polled, because the focus reaches the radio type picker only after the notice has
             // gone.
             EXPECT_TRUE(waitUntil([&] { return focus() == &w.bar().radioTypePicker(); }));
         }},
    };
    for (const Row& row : rows) {
        // Every failure below carries the row's name, so the shared checks can be told apart.
        SCOPED_TRACE(row.name);
        WindowFixture w;
        // A fatal failure in a start state ends the whole test here, and no later rows run.
        ASSERT_NO_FATAL_FAILURE(row.start(w));
        // Whatever question comes up is answered with Return, its default.
        w.view().setRadioConfirmation([](const RadioQuestion&) { return false; });
        // Held after the start state, so the start's own keys never wait on the quiet period,
        // while the row's keys do.
        w.holdTime();
        for (const Key& key : row.keys) {
            if (key.key == Qt::Key_unknown) {
                // 600 ms is more than the half second that the quiet period lasts.
                w.passTime(600);
            } else {
                w.type(key.key, key.modifiers);
            }
        }
        row.holds(w);
    }
}

TEST(WindowKeys, TheQuestionBeforeReadingAgainDefaultsToCancelAndLeavesTheRecord) {
    WindowFixture w;
    ASSERT_NO_FATAL_FAILURE(movedOn(w));
    // The window's own question this time.
    w.view().setRadioConfirmation([&w](const RadioQuestion& question) {
        return askGoAhead(&w.window(), question.title, question.message, question.goAhead);
    });
    // The bytes of the unverified write's record are kept to show that declining leaves them
    // untouched.
    const auto record = w.workspace().values().unverifiedWriteRecord;
    ASSERT_FALSE(record.empty());
    const Bytes saved = test_support::contentsOf(record);
    QString asked;
    QTimer answer;
    // Every 20 ms, looks for a modal message box. The first one found has its text kept and
    // receives Return, its default, and the timer stops so later boxes are left alone.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer.stop();
            asked = box->text() + "\n" + box->informativeText();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start(20);
    // Moves past the quiet period so that Alt+R is not swallowed.
    w.passTime(600);
    w.type(Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(asked.startsWith("Write not verified\nThe last write to the ZP5K on this cable"))
        << asked.toStdString();
    EXPECT_TRUE(nothingStarted(w));
    EXPECT_TRUE(w.workspace().values().optionalVerification);
    // Declining changed neither the record's bytes nor the pending verification.
    EXPECT_EQ(test_support::contentsOf(record), saved);

    // Going ahead reads, and drops the write's verification.
    w.view().setRadioConfirmation([](const RadioQuestion&) { return true; });
    w.passTime(600);
    w.type(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(w.waitUntilIdle());
    EXPECT_FALSE(w.workspace().values().optionalVerification);
}

TEST(WindowKeys, StandardKeysTriggerTheirCommands) {
    WindowFixture w;
    ASSERT_NO_FATAL_FAILURE(idle(w));
    // Counts triggers of the refresh action itself, so F5 is seen reaching the command.
    QSignalSpy refreshed(&w.view().actions().action(Command::refreshCables), &QAction::triggered);
    w.type(Qt::Key_F5);
    EXPECT_EQ(refreshed.count(), 1);

    // A queued nullopt answers the file request, so the test only counts the request.
    w.files.answers.push_back(std::nullopt);
    w.type(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.files.openRequests, 1);
    w.files.answers.push_back(std::nullopt);
    w.type(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.files.saveRequests.size(), 1u);

    const std::vector<Channel> before = w.workspace().channels();
    Channel edited = before[0];
    edited.name = "Depot";
    w.workspace().setChannel(0, edited);
    w.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.workspace().channels(), before);
    w.type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.workspace().channels()[0].name, "Depot");

    bool asked = false;
    // Records the question and answers no. Had the question been asked, the window would have
    // stayed open.
    w.app->setCloseConfirmation([&](const CloseDecision&) { return asked = true, false; });
    w.type(Qt::Key_Q, Qt::ControlModifier);
    // Nothing to verify: the window closes without a question.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(w.window().isVisible());
}

TEST(WindowKeys, TheSessionEndIsGuardedAsAClose) {
    WindowFixture w;
    ASSERT_NO_FATAL_FAILURE(movedOn(w));
    int asked = 0;
    bool answer = false;
    w.app->setCloseConfirmation([&](const CloseDecision& question) {
        ++asked;
        EXPECT_EQ(question.title, "Write not verified");
        return answer;
    });
    // With false, the answer is no and no question is asked. With true, the question is asked and
    // its answer decides; that happens twice here.
    EXPECT_FALSE(w.app->mayEndSession(false));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(w.app->mayEndSession(true));
    answer = true;
    EXPECT_TRUE(w.app->mayEndSession(true));
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace ferrolink
