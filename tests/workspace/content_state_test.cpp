// The values the window derives from the workspace, through one pass over a radio: the states
// of the pass, what Read and Program allow, the stage text and the busy word.

#include "workspace/content_state.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "link/frames.hpp"
#include "support/printers.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

// One row of what the window should derive in a state: whether Read is enabled, whether Program
// (advance) is enabled, the stage text, and the busy word.
struct Expected {
    bool canRead;
    bool canAdvance;
    QString stage;
    // An empty optional means no busy indicator, and expectContent then also expects the plan to
    // be editable.
    std::optional<QString> activity;
};

// All checks read from one values() snapshot, so they describe the same moment; EXPECT rather than
// ASSERT lets every mismatch in a state be reported, labelled by the caller's SCOPED_TRACE.
void expectContent(const WorkspaceModel& workspace, const Expected& expected) {
    const WorkspaceValues& values = workspace.values();
    EXPECT_EQ(canRead(values), expected.canRead);
    EXPECT_EQ(canAdvance(values), expected.canAdvance);
    EXPECT_EQ(stageStatus(values), expected.stage);
    EXPECT_EQ(activityLabel(values), expected.activity);
    // The plan can be edited exactly while nothing is busy, that is while no busy word shows.
    EXPECT_EQ(canEditPlan(values), !expected.activity.has_value());
}

// Walks one radio from idle through read, program, power cycle, verify and acknowledge; the blocks
// must run in this order because each state is reached only from the one before it.
TEST_F(WorkspaceTest, OnePassThroughTheStatesOfARadio) {
    {
        SCOPED_TRACE("Idle, no model");
        // With no model chosen, Read stays off even though the fixture's cable is present.
        expectContent(workspace(),
                      {false, false, "Choose ZP5K or ZP5Ki, then read the attached radio.", {}});
    }
    // Choosing a model while the fixture's cable is present is what turns Read on.
    choose(RadioModel::zp5k);
    {
        SCOPED_TRACE("Idle, model and cable");
        expectContent(workspace(),
                      {true, false, "ZP5K selected. Ready to read the attached radio.", {}});
    }
    // The read starts and returns while still running, so the values below are taken
    // mid-operation, before finish() lets it end.
    workspace().readAttachedRadio(cable);
    {
        SCOPED_TRACE("Reading");
        expectContent(workspace(),
                      {false, false, "Reading and identifying the attached radio…", "Reading"});
    }
    // finish() runs the started operation to its end; a fatal failure there stops the test, since
    // every later state depends on a completed read.
    ASSERT_NO_FATAL_FAILURE(finish());
    {
        SCOPED_TRACE("Ready");
        // A completed read remembers the model and port it used; that pair is what enables Program
        // while Read turns off.
        EXPECT_EQ(workspace().values().autoReadyModel, RadioModel::zp5k);
        EXPECT_EQ(workspace().values().autoReadyPort, cable);
        EXPECT_FALSE(workspace().values().pendingVerification);
        expectContent(workspace(), {false, true, "ZP5K read and backed up. Ready to program.", {}});
    }
    // Programming uses the same cable the read used, so the remembered port still matches.
    workspace().programAttachedCompanyDefault(cable);
    {
        SCOPED_TRACE("Programming");
        EXPECT_TRUE(workspace().values().isProgramming);
        EXPECT_FALSE(workspace().values().pendingVerification);
        expectContent(
            workspace(),
            {false, false, "Preparing the backed-up ZP5K for company programming…", "Programming"});
    }
    ASSERT_NO_FATAL_FAILURE(finish());
    {
        SCOPED_TRACE("Programmed");
        // After the write, a verification is pending and the completion panel is open; neither
        // Read nor Program is allowed, and no radio sheet can be saved yet.
        EXPECT_TRUE(workspace().values().pendingVerification);
        EXPECT_TRUE(workspace().values().showingProgramComplete);
        EXPECT_FALSE(canSaveLastRadioSheet(workspace().values()));
        expectContent(workspace(), {false, false, "Programming complete.", {}});
    }
    // The simulated radio is power-cycled before verifying, as the verify stage text expects.
    radio().powerCycle();
    // Verification sets isProgramming while pendingVerification stays set; that combination is
    // what gives the busy word "Verifying" instead of "Programming".
    workspace().verifyPending(cable);
    {
        SCOPED_TRACE("Verifying");
        EXPECT_TRUE(workspace().values().isProgramming);
        EXPECT_TRUE(workspace().values().pendingVerification);
        expectContent(
            workspace(),
            {false, false, "Reading the power-cycled ZP5K for final verification…", "Verifying"});
    }
    ASSERT_NO_FATAL_FAILURE(finish());
    {
        SCOPED_TRACE("Verified, panel still open");
        EXPECT_FALSE(workspace().values().pendingVerification);
        // Verification clears the remembered model and port, so the next radio needs a fresh read
        // before Program is allowed again.
        EXPECT_FALSE(workspace().values().autoReadyModel);
        EXPECT_EQ(workspace().values().autoReadyPort, "");
        // The verified write adds exactly one entry to the live results.
        EXPECT_EQ(workspace().values().liveResults.size(), 1u);
        // The radio sheet of the write just verified can be saved.
        EXPECT_TRUE(canSaveLastRadioSheet(workspace().values()));
        EXPECT_TRUE(workspace().values().lastVerifiedReport.filename().string().ends_with(
            "-verified.json"));
        const QString verified =
            "Programmed 630 blocks; channels, zones, selector mapping, and full readable "
            "configuration passed power-cycle read-back.";
        // While the completion panel is still open Read stays off; only after
        // acknowledgeProgramComplete closes it does Read return, with the same stage text.
        expectContent(workspace(), {false, false, verified, {}});
        workspace().acknowledgeProgramComplete();
        // This second trace adds to the first, so a failure below is labelled with both.
        SCOPED_TRACE("Verified");
        expectContent(workspace(), {true, false, verified, {}});
    }
}

// Read and Program depend on the chosen port matching the read's port and on no panel or reset
// standing over the window.
TEST_F(WorkspaceTest, ReadAndProgramFollowTheCableAndTheOverlays) {
    // Two devices are offered; refreshPorts picks them up so setAutoPort can choose among them.
    devices = {"ttyUSB0", "ttyUSB1"};
    workspace().refreshPorts();
    workspace().setAutoPort(cable);
    ASSERT_NO_FATAL_FAILURE(readRadio());
    // Choosing another port after the read leaves both Read and Program off, while the stage text
    // still reports the earlier read.
    workspace().setAutoPort("/dev/ttyUSB1");
    {
        SCOPED_TRACE("another cable chosen after the read");
        expectContent(workspace(),
                      {false, false, "ZP5K read and backed up. Ready to program.", {}});
    }
    // Clearing port and model and then setting them again puts the workspace back to a plain idle
    // state before the failing read.
    workspace().setAutoPort("");
    choose(std::nullopt);
    workspace().setAutoPort(cable);
    choose(RadioModel::zp5k);
    // The simulated radio stays silent to the connection request, so the read fails before any
    // write.
    radio().faults().replies.push_back(
        sim::ReplyFault::silence(sim::RequestMatch{}.command(sim::connectionRequest)));
    workspace().readAttachedRadio(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    {
        SCOPED_TRACE("read failure panel");
        // While the failure panel is showing Read is off; acknowledgeResult closes the panel and
        // Read comes back with the stage text unchanged.
        expectContent(workspace(),
                      {false, false, "ZP5K read stopped safely. No write was attempted.", {}});
        workspace().acknowledgeResult();
        expectContent(workspace(),
                      {true, false, "ZP5K read stopped safely. No write was attempted.", {}});
    }
    // A connection reset is busy work of its own: it shows "Refreshing" and allows neither Read
    // nor Program until it ends.
    workspace().refreshConnection();
    {
        SCOPED_TRACE("refreshing");
        expectContent(workspace(),
                      {false, false, "Resetting the serial connection and refreshing the cable…",
                       "Refreshing"});
    }
    // Lets the reset end, so the fixture is not left with an operation running.
    ASSERT_NO_FATAL_FAILURE(finish());
}

// Builds WorkspaceValues by hand, without a fixture, to check which of the restore, verify and
// program states decides the stage text and the busy word.
TEST(ContentState, ARestoreSaysSoInTheStageAndTheBusyIndicator) {
    NorixPendingVerification restore;
    // A non-empty restoredBackup marks the pending verification as a restore; the rows copy it
    // into restoringBackup or pendingVerification.
    restore.restoredBackup = "/backups/ZP5K-20261213-104500.norixraw";
    // Wherever an operation is running, stageStatus is expected to return this live status
    // unchanged rather than a fixed text.
    const QString status = "the operation's own status";
    const struct {
        const char* state;
        std::function<void(WorkspaceValues&)> make;
        QString stage;
        std::optional<QString> activity;
    } rows[] = {
        {"restoring",
         [&](WorkspaceValues& v) {
             v.isProgramming = true;
             v.restoringBackup = restore.restoredBackup;
         },
         status, "Restoring"},
        {"restored, awaiting verification",
         [&](WorkspaceValues& v) { v.pendingVerification = restore; },
         "Restore complete.",
         {}},
        {"verifying the restore",
         [&](WorkspaceValues& v) {
             v.pendingVerification = restore;
             v.isProgramming = true;
         },
         status, "Verifying"},
        {"programmed, awaiting verification",
         [](WorkspaceValues& v) { v.pendingVerification = NorixPendingVerification{}; },
         "Programming complete.",
         {}},
        {"programming", [](WorkspaceValues& v) { v.isProgramming = true; }, status, "Programming"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // Each row starts from fresh values, so no field set by an earlier row leaks into the
        // next.
        WorkspaceValues values;
        values.selectedRadioModel = RadioModel::zp5k;
        values.liveReadStatus = status;
        row.make(values);
        EXPECT_EQ(stageStatus(values), row.stage);
        EXPECT_EQ(activityLabel(values), row.activity);
    }
}

}  // namespace
}  // namespace ferrolink::test_support
