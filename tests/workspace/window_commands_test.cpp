// The window's commands derived from the workspace's values: which may be used and which is the
// default in each state of a pass, the question before touching the radio whose write is not
// verified, and where the focus goes next.

#include "workspace/window_commands.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/printers.hpp"
#include "support/temp_folder.hpp"
#include "workspace/content_state.hpp"
#include "workspace/restore_rules.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

// Builds a write record with only the ZP5K model and the given identity set; its before part also
// serves as the live read result in ready().
NorixPendingVerification write(const char* identity = "ZP5K 1234") {
    NorixPendingVerification record;
    record.before.model = RadioModel::zp5k;
    record.before.radioIdentity = identity;
    return record;
}

// The idle base state of every row: the ZP5K chosen, a cable chosen, nothing read or written.
WorkspaceValues idle() {
    WorkspaceValues v;
    v.selectedRadioModel = RadioModel::zp5k;
    v.autoPort = cable;
    return v;
}

/// The radio with `identity` read and ready on the chosen cable.
void ready(WorkspaceValues& v, const char* identity = "ZP5K 1234") {
    // Makes the values look as if the radio was read and made ready on the chosen cable, with the
    // read's identity taken from write().
    v.autoReadyModel = RadioModel::zp5k;
    v.autoReadyPort = cable;
    v.liveResults[RadioModel::zp5k] = write(identity).before;
}

using Commands = std::set<Command>;

// Collects the commands that commandState marks as enabled, querying each entry of allCommands.
Commands enabled(const WorkspaceValues& v) {
    Commands on;
    for (Command command : allCommands) {
        if (commandState(v, command).enabled) {
            on.insert(command);
        }
    }
    return on;
}

// Returns the first command marked as default in allCommands order, or nullopt if none is.
std::optional<Command> defaultCommand(const WorkspaceValues& v) {
    for (Command command : allCommands) {
        if (commandState(v, command).isDefault) {
            return command;
        }
    }
    return std::nullopt;
}

TEST(WindowCommands, WhatEachStateAllowsAndWhichIsTheDefault) {
    using C = Command;
    // With a cable chosen: Cable Check is no radio operation, it waits for none.
    const Commands always{C::refreshCables, C::cableCheck, C::fleetRecords, C::quit};
    const Commands plan{C::applyCompanyStandard, C::openPlan, C::savePlan, C::importCsv,
                        C::exportCsv};
    const auto with = [](Commands base, std::initializer_list<Command> more) {
        base.insert(more);
        return base;
    };
    // Idle adds Read, Refresh Connection, Restore Backup and the plan commands; ready swaps Read
    // for Program.
    Commands idleCommands = with(always, {C::readRadio, C::refreshConnection, C::restoreBackup});
    idleCommands.insert(plan.begin(), plan.end());
    Commands readyCommands = idleCommands;
    readyCommands.erase(C::readRadio);
    readyCommands.insert(C::program);

    const struct {
        const char* state;
        std::function<void(WorkspaceValues&)> make;
        Commands enabled;
        std::optional<Command> isDefault;
    } rows[] = {
        {"idle", [](WorkspaceValues&) {}, idleCommands, C::readRadio},
        {"reading: nothing that touches the radio or the plan",
         [](WorkspaceValues& v) { v.isLiveReading = true; }, always, std::nullopt},
        {"ready", [](WorkspaceValues& v) { ready(v); }, readyCommands, C::program},
        {"the result panel: only quitting",
         [](WorkspaceValues& v) {
             // The result panel is open with a pending write, so only Quit is enabled and nothing
             // is the default.
             v.pendingVerification = write();
             v.showingProgramComplete = true;
         },
         {C::quit},
         std::nullopt},
        {"a change of the plan to undo", [](WorkspaceValues& v) { v.undoSteps = 1; },
         with(idleCommands, {C::undo}), C::readRadio},
        {"undo and redo wait for a read",
         [](WorkspaceValues& v) {
             // A read in progress disables undo and redo even though steps exist.
             v.undoSteps = 1;
             v.redoSteps = 1;
             v.isLiveReading = true;
         },
         always, std::nullopt},
        {"a write verifiable later", [](WorkspaceValues& v) { v.optionalVerification = write(); },
         with(idleCommands, {C::verifyLastWrite}), C::readRadio},
        {"no cable chosen: nothing to read or check",
         [](WorkspaceValues& v) { v.autoPort.clear(); },
         [&] {
             // Without a cable, Read, Cable Check and Restore are removed and no command is the
             // default.
             Commands commands = idleCommands;
             commands.erase(C::readRadio);
             commands.erase(C::cableCheck);
             commands.erase(C::restoreBackup);
             return commands;
         }(),
         std::nullopt},
        {"a write verified in this window: its radio sheet",
         [](WorkspaceValues& v) { v.lastVerifiedReport = "/records/ZP5K-1-report.json"; },
         with(idleCommands, {C::saveRadioSheet}), C::readRadio},
        {"a write verified, a radio being read: the sheet can still be saved",
         [](WorkspaceValues& v) {
             // A verified report keeps Save Radio Sheet enabled during a read.
             v.lastVerifiedReport = "/records/ZP5K-1-report.json";
             v.isLiveReading = true;
         },
         with(always, {C::saveRadioSheet}), std::nullopt},
        // A restore lists the backups of the chosen type and reads the radio on the chosen cable.
        {"no radio type: neither a read nor a restore",
         [](WorkspaceValues& v) { v.selectedRadioModel.reset(); },
         with(always, {C::refreshConnection, C::applyCompanyStandard, C::openPlan, C::savePlan,
                       C::importCsv, C::exportCsv}),
         std::nullopt},
        {"a write still pending after its check failed: only its verification",
         [](WorkspaceValues& v) { v.pendingVerification = write(); },
         with(always, {C::refreshConnection, C::verifyLastWrite, C::applyCompanyStandard,
                       C::openPlan, C::savePlan, C::importCsv, C::exportCsv}),
         std::nullopt},
        {"a restore running: nothing that touches the radio or the plan",
         [](WorkspaceValues& v) {
             // A restore running disables the same commands as a read, leaving only those in
             // always.
             v.isProgramming = true;
             v.restoringBackup = "/backups/ZP5K-20261213-104500.norixraw";
         },
         always, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        WorkspaceValues values = idle();
        row.make(values);
        EXPECT_EQ(enabled(values), row.enabled);
        EXPECT_EQ(defaultCommand(values), row.isDefault);
    }
}

TEST(WindowCommands, TextsCarryAMnemonicAndVerifyShowsOnlyWithAWrite) {
    WorkspaceValues values = idle();
    EXPECT_EQ(commandState(values, Command::readRadio).text, "&Read Radio");
    EXPECT_EQ(commandState(values, Command::program).text, "&Program");
    EXPECT_FALSE(commandState(values, Command::verifyLastWrite).visible);
    values.isLiveReading = true;
    // During a read the Read text has no mnemonic; the loop below runs with the read flag cleared.
    EXPECT_EQ(commandState(values, Command::readRadio).text, "Reading…");
    values.isLiveReading = false;
    values.optionalVerification = write();
    // optionalVerification is set before the loop, so the Verify command is visible and its text
    // is checked too.
    EXPECT_TRUE(commandState(values, Command::verifyLastWrite).visible);
    // Every mnemonic letter differs, so each Alt+letter reaches one command: in the window, and
    // among the entries of the "More" menu, whose letters work inside it.
    std::set<QChar> letters;
    std::set<QChar> menuLetters;
    for (Command command : allCommands) {
        const QString text = commandState(values, command).text;
        const qsizetype mark = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(mark, 0) << text.toStdString();
        // Commands shown in the More menu keep their letters in a separate set, because those
        // letters act only inside that menu; one letter may appear once in each set.
        const bool inMenu = command == Command::importCsv || command == Command::exportCsv ||
                            command == Command::cableCheck || command == Command::saveRadioSheet ||
                            command == Command::fleetRecords || command == Command::restoreBackup;
        // Letters are lowercased so the comparison ignores case; a false second from insert marks
        // a duplicate.
        EXPECT_TRUE((inMenu ? menuLetters : letters).insert(text.at(mark + 1).toLower()).second)
            << text.toStdString();
    }
}

TEST(WindowCommands, TheNoticeOfAWriteStoppedPartWayOffersItsBackup) {
    const std::filesystem::path backup = "/backups/ZP5K-20261213-104500.norixraw";
    const struct {
        const char* state;
        std::function<void(WorkspaceValues&)> make;
        bool offered;
    } rows[] = {
        {"the notice of the stopped write", [](WorkspaceValues&) {}, true},
        {"the notice closed", [](WorkspaceValues& v) { v.showingNotice = false; }, false},
        {"another failure's notice", [](WorkspaceValues& v) { v.failureOffersRestore.clear(); },
         false},
        {"no cable to restore on", [](WorkspaceValues& v) { v.autoPort.clear(); }, false},
        {"a radio operation running", [](WorkspaceValues& v) { v.isLiveReading = true; }, false},
    };
    // Every row starts with the notice shown and a backup offered on a ready radio, then removes
    // one condition, after which no backup is offered.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        WorkspaceValues values = idle();
        ready(values);
        values.showingNotice = true;
        values.failureOffersRestore = backup;
        row.make(values);
        EXPECT_EQ(restoreOffered(values), row.offered ? backup : std::filesystem::path());
    }
}

TEST(WindowCommands, ReadingOrProgrammingTheUnverifiedRadioAsksFirst) {
    const struct {
        const char* state;
        std::function<void(WorkspaceValues&)> make;
        Command command;
        bool asks;
    } rows[] = {
        {"read on the write's cable and model",
         [](WorkspaceValues& v) { v.optionalVerification = write(); }, Command::readRadio, true},
        {"read on another cable",
         [](WorkspaceValues& v) {
             v.optionalVerification = write();
             v.autoPort = "/dev/ttyUSB1";
         },
         Command::readRadio, false},
        {"read of another model",
         [](WorkspaceValues& v) {
             v.optionalVerification = write();
             v.selectedRadioModel = RadioModel::zp5ki;
         },
         Command::readRadio, false},
        {"read with no write to verify", [](WorkspaceValues&) {}, Command::readRadio, false},
        {"program the radio whose write is not verified",
         [](WorkspaceValues& v) {
             v.optionalVerification = write();
             ready(v);
         },
         Command::program, true},
        {"program another radio",
         [](WorkspaceValues& v) {
             v.optionalVerification = write();
             ready(v, "ZP5K 5678");
         },
         Command::program, false},
        {"program another radio that shows the same identity text",
         [](WorkspaceValues& v) {
             v.optionalVerification = write();
             // Two different 64-character identity digests with the same identity text count as
             // different radios, so no question is asked.
             v.optionalVerification->before.identityDigest = std::string(64, 'a');
             ready(v);
             v.liveResults[RadioModel::zp5k].identityDigest = std::string(64, 'b');
         },
         Command::program, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        WorkspaceValues values = idle();
        // The unverified write's port is the chosen cable in every row, so a row only changes the
        // cable by changing autoPort.
        values.unverifiedWritePort = cable;
        row.make(values);
        const auto question = radioQuestion(values, row.command);
        EXPECT_EQ(question.has_value(), row.asks);
        if (question) {
            EXPECT_EQ(question->title, "Write not verified");
            EXPECT_TRUE(question->message.contains("Verify Last Write (Optional)"));
        }
    }
}

TEST(WindowCommands, TheFocusGoesToTheNextStepAndNeverToRead) {
    const struct {
        const char* state;
        std::function<void(WorkspaceValues&)> make;
        NextStep next;
    } rows[] = {
        {"idle: Read could start, the type is chosen first", [](WorkspaceValues&) {},
         NextStep::radioType},
        {"read", [](WorkspaceValues& v) { ready(v); }, NextStep::program},
        {"\"Complete\" closed", [](WorkspaceValues& v) { v.optionalVerification = write(); },
         NextStep::radioType},
        {"verification failed, the write still pending",
         [](WorkspaceValues& v) { v.pendingVerification = write(); }, NextStep::verify},
        {"verified", [](WorkspaceValues&) {}, NextStep::radioType},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        WorkspaceValues values = idle();
        row.make(values);
        EXPECT_EQ(nextStep(values), row.next);
    }
}

TEST_F(WorkspaceTest, PlanChangesAreUndoneAndRedoneWithTheSummaryFollowing) {
    const std::vector<Channel> start = workspace().channels();
    // Counts the issues in the plan summary; editing channel 0's receive frequency removes one of
    // them.
    const auto issues = [this] { return planSummary(workspace().values()).issues.size(); };
    const qsizetype startIssues = issues();

    Channel edited = start[0];
    edited.rxMHz = 462.5625;
    workspace().setChannel(0, edited);
    const std::vector<Channel> afterCell = workspace().channels();
    EXPECT_EQ(issues(), startIssues - 1);
    workspace().applyCompanyStandard();
    const std::vector<Channel> afterCompany = workspace().channels();
    // Queues a cancelled answer for the open dialog, so opening adds no undo step and the count
    // stays at 2.
    files.answers.push_back(std::nullopt);
    workspace().openWorkspace();  // cancelled: no step
    EXPECT_EQ(workspace().values().undoSteps, 2);

    workspace().undoPlanChange();
    EXPECT_EQ(workspace().channels(), afterCell);
    EXPECT_EQ(issues(), startIssues - 1);
    workspace().undoPlanChange();
    EXPECT_EQ(workspace().channels(), start);
    EXPECT_EQ(issues(), startIssues);
    // A third undo with nothing left changes nothing and leaves two redo steps.
    workspace().undoPlanChange();  // nothing left: nothing changes
    EXPECT_EQ(workspace().channels(), start);
    EXPECT_EQ(workspace().values().redoSteps, 2);

    workspace().redoPlanChange();
    workspace().redoPlanChange();
    EXPECT_EQ(workspace().channels(), afterCompany);

    // A save keeps the history; a new change drops what was undone.
    const TempFolder folder;
    // Queues the save dialog's answer, a path inside the temporary folder.
    files.answers.push_back(QString::fromStdString((folder.path() / "plan.json").string()));
    workspace().saveWorkspace();
    EXPECT_EQ(workspace().values().undoSteps, 2);
    workspace().undoPlanChange();
    // A new edit after an undo drops the redo step.
    workspace().setChannel(1, edited);
    EXPECT_EQ(workspace().values().redoSteps, 0);

    // A radio's plan replaces the table's: the earlier plan's history goes.
    readRadio();
    EXPECT_EQ(workspace().values().undoSteps, 0);
    EXPECT_EQ(workspace().values().redoSteps, 0);
}

}  // namespace
}  // namespace ferrolink::test_support
