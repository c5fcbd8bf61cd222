// While a radio operation runs or a write awaits verification, the operations that would disturb
// it return at once and change nothing.

#include <gtest/gtest.h>

#include "support/printers.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

// The workspace entry points a guard case may try while the workspace is busy or waiting.
enum class Operation {
    read,
    program,
    verify,
    verifyOptional,
    modelChange,
    chooseModel,
    refreshConnection,
    acknowledge,
    nextRadio,
};

// Names each operation for SCOPED_TRACE; the "?" after the switch covers a value outside the
// listed enumerators.
const char* nameOf(Operation operation) {
    switch (operation) {
        case Operation::read:
            return "readAttachedRadio";
        case Operation::program:
            return "programAttachedCompanyDefault";
        case Operation::verify:
            return "verifyPending";
        case Operation::verifyOptional:
            return "verifyOptional";
        case Operation::modelChange:
            return "selectedRadioTypeChanged";
        case Operation::chooseModel:
            return "chooseRadioModel";
        case Operation::refreshConnection:
            return "refreshConnection";
        case Operation::acknowledge:
            return "acknowledgeProgramComplete";
        case Operation::nextRadio:
            return "continueToNextRadio";
    }
    return "?";
}

// Calls each entry point with the fixture's cable; chooseModel picks zp5ki, unlike the zp5k the
// states are entered with, so an accepted call would show as a change.
void perform(WorkspaceModel& workspace, Operation operation) {
    switch (operation) {
        case Operation::read:
            return workspace.readAttachedRadio(cable);
        case Operation::program:
            return workspace.programAttachedCompanyDefault(cable);
        case Operation::verify:
            return workspace.verifyPending(cable);
        case Operation::verifyOptional:
            return workspace.verifyOptional(cable);
        case Operation::modelChange:
            return workspace.selectedRadioTypeChanged();
        case Operation::chooseModel:
            return workspace.chooseRadioModel(RadioModel::zp5ki);
        case Operation::refreshConnection:
            return workspace.refreshConnection();
        case Operation::acknowledge:
            return workspace.acknowledgeProgramComplete();
        case Operation::nextRadio:
            return workspace.continueToNextRadio();
    }
}

// The busy states refuse every operation in this list.
const std::vector<Operation> allOperations{
    Operation::read,
    Operation::program,
    Operation::verify,
    Operation::verifyOptional,
    Operation::modelChange,
    Operation::chooseModel,
    Operation::refreshConnection,
    Operation::acknowledge,
    Operation::nextRadio,
};

struct GuardCase {
    const char* state;
    /// Brings the fixture into the state; a radio operation it starts is still running.
    std::function<void(WorkspaceFixture&)> enter;
    // Each of these is performed once and must not emit changed.
    std::vector<Operation> refused;
    /// Checks that the running operation ended as it would have undisturbed.
    std::function<void(WorkspaceFixture&)> outcome;
};

// Lets gtest print a case by its state name alone.
void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.state;
}

class GuardTest : public testing::TestWithParam<GuardCase> {};

// Each refused operation runs under its own signal spy; no changed emission means the window was
// told of no change.
TEST_P(GuardTest, RefusedOperationsChangeNothing) {
    const GuardCase& c = GetParam();
    // Each case gets a fresh fixture, so no state carries over between cases.
    WorkspaceFixture fixture;
    ASSERT_NO_FATAL_FAILURE(c.enter(fixture));
    WorkspaceModel& workspace = fixture.workspace();
    for (const Operation operation : c.refused) {
        SCOPED_TRACE(nameOf(operation));
        QSignalSpy changes(&workspace, &WorkspaceModel::changed);
        perform(workspace, operation);
        EXPECT_EQ(changes.count(), 0);
    }
    // If an operation is still running after the refused calls, it is finished so the outcome sees
    // its end; the Ready and Programmed states have nothing running.
    if (workspace.values().isLiveReading || workspace.values().isProgramming ||
        workspace.values().isRefreshingConnection) {
        ASSERT_NO_FATAL_FAILURE(fixture.finish());
    }
    ASSERT_NO_FATAL_FAILURE(c.outcome(fixture));
}

// Leaves the read running for the refused calls.
void startRead(WorkspaceFixture& fixture) {
    fixture.choose(RadioModel::zp5k);
    fixture.workspace().readAttachedRadio(cable);
}

// Completes a read first, then leaves programming running.
void startProgram(WorkspaceFixture& fixture) {
    ASSERT_NO_FATAL_FAILURE(fixture.readRadio());
    fixture.workspace().programAttachedCompanyDefault(cable);
}

// Programs and power-cycles first, then leaves verification running.
void startVerify(WorkspaceFixture& fixture) {
    ASSERT_NO_FATAL_FAILURE(fixture.programAndPowerCycle());
    fixture.workspace().verifyPending(cable);
}

// A finished verification clears the pending write and titles its notice with the model.
void expectVerified(WorkspaceFixture& fixture) {
    EXPECT_FALSE(fixture.workspace().values().pendingVerification);
    EXPECT_EQ(fixture.workspace().values().noticeTitle, "ZP5K programming verified");
}

INSTANTIATE_TEST_SUITE_P(
    States, GuardTest,
    testing::Values(
        GuardCase{"Reading", startRead, allOperations,
                  [](WorkspaceFixture& fixture) {
                      // The read ended with zp5k, so the refused chooseModel switched nothing.
                      EXPECT_EQ(fixture.workspace().values().autoReadyModel, RadioModel::zp5k);
                  }},
        GuardCase{"Programming", startProgram, allOperations,
                  [](WorkspaceFixture& fixture) {
                      // The write still reached its pending verification and completion panel
                      // despite the refused calls.
                      EXPECT_TRUE(fixture.workspace().values().pendingVerification);
                      EXPECT_TRUE(fixture.workspace().values().showingProgramComplete);
                  }},
        GuardCase{"Verifying", startVerify, allOperations, expectVerified},
        // A model change during a cable reset is taken (its status text is replaced
        // when the reset ends); every radio operation waits.
        GuardCase{
            "Refreshing",
            [](WorkspaceFixture& fixture) { fixture.workspace().refreshConnection(); },
            {Operation::read, Operation::program, Operation::verify, Operation::verifyOptional,
             Operation::refreshConnection, Operation::acknowledge, Operation::nextRadio},
            [](WorkspaceFixture& fixture) {
                // The reset ends with this status, which asks for a model again before reading.
                EXPECT_EQ(fixture.workspace().values().liveReadStatus,
                          "Serial connection refreshed. Choose ZP5K or ZP5Ki before "
                          "reading.");
            }},
        // A write awaiting verification: only verify, the panel's "OK" and the
        // connection refresh (which gives the write up) remain.
        GuardCase{"Programmed",
                  [](WorkspaceFixture& fixture) { fixture.programAndPowerCycle(); },
                  {Operation::read, Operation::program, Operation::verifyOptional,
                   Operation::modelChange, Operation::chooseModel},
                  [](WorkspaceFixture& fixture) {
                      // The pending write survived the refused calls, and verifying it now still
                      // succeeds.
                      EXPECT_TRUE(fixture.workspace().values().pendingVerification);
                      fixture.workspace().verifyPending(cable);
                      ASSERT_NO_FATAL_FAILURE(fixture.finish());
                      expectVerified(fixture);
                  }},
        // Ready, nothing running: nothing to verify or move past.
        GuardCase{"Ready",
                  [](WorkspaceFixture& fixture) { fixture.readRadio(); },
                  {Operation::verify, Operation::verifyOptional, Operation::acknowledge,
                   Operation::nextRadio},
                  [](WorkspaceFixture& fixture) {
                      // The ready model is still zp5k after the refused calls.
                      EXPECT_EQ(fixture.workspace().values().autoReadyModel, RadioModel::zp5k);
                  }}),
    [](const auto& info) { return std::string(info.param.state); });

// A model chosen during a reset changes the status at once and is still selected after the reset
// ends.
TEST_F(WorkspaceTest, AModelChangeDuringACableResetIsTaken) {
    workspace().refreshConnection();
    ASSERT_TRUE(workspace().values().isRefreshingConnection);
    choose(RadioModel::zp5ki);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "ZP5Ki selected. Ready to read the attached radio.");
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(workspace().values().selectedRadioModel, RadioModel::zp5ki);
}

}  // namespace
}  // namespace ferrolink::test_support
