// The cable list and the connection refresh.

#include <gtest/gtest.h>

#include <cerrno>

#include "ferrolink_version.hpp"
#include "support/printers.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

// Reduces the listed ports to their paths so whole lists compare in one EXPECT_EQ.
std::vector<std::string> pathsOf(const std::vector<RadioPort>& ports) {
    std::vector<std::string> paths;
    for (const auto& port : ports) {
        paths.push_back(port.path);
    }
    return paths;
}

TEST_F(WorkspaceTest, StartsWithTheDefaultPlanAndTheOnlyCableChosen) {
    EXPECT_EQ(pathsOf(workspace().values().ports), std::vector<std::string>{"/dev/ttyUSB0"});
    EXPECT_EQ(workspace().values().autoPort, cable);
    // The fixture starts with 32 blank channels whose ids run from 1 to 32.
    ASSERT_EQ(workspace().channels().size(), 32u);
    for (std::int64_t id = 1; id <= 32; ++id) {
        EXPECT_EQ(workspace().channels()[id - 1], Channel::blank(id));
    }
    // Index 15 is the last digital slot and index 16 the first analog one, so the plan holds 16
    // digital channels followed by analog ones.
    EXPECT_EQ(workspace().channels()[15].name, "CH D16");
    EXPECT_EQ(workspace().channels()[16].name, "CH A1");
    EXPECT_EQ(WorkspaceModel::version(), ferrolinkVersion);
    EXPECT_EQ(workspace().values().liveReadStatus, "");
    EXPECT_FALSE(workspace().values().selectedRadioModel);
    EXPECT_FALSE(workspace().values().channelAnnounceEnabled);
    EXPECT_EQ(workspace().values().progressPhase, "");
    EXPECT_EQ(workspace().values().progressTotal, 0);
}

TEST_F(WorkspaceTest, RefreshingTheCableListRepairsTheChosenCable) {
    // Expected lists are sorted and leave out ttyS0. A single cable is taken even over an earlier
    // choice, while among several a vanished choice is cleared, not replaced. In the macOS case
    // "cu.SLAB_USBtoUART" sorts before "cu.usbserial-10" because a capital S comes before a
    // lowercase u in byte order.
    const struct {
        const char* name;
        std::vector<std::string> devices;
        QString chosen;
        std::vector<std::string> ports;
        QString autoPort;
    } cases[] = {
        {"nothing attached", {}, cable, {}, ""},
        {"the one cable replaces an earlier choice",
         {"ttyACM0"},
         cable,
         {"/dev/ttyACM0"},
         "/dev/ttyACM0"},
        {"the chosen one of several stays",
         {"ttyUSB1", "ttyUSB0", "ttyS0"},
         cable,
         {"/dev/ttyUSB0", "/dev/ttyUSB1"},
         cable},
        {"no automatic choice among several",
         {"ttyUSB1", "ttyUSB0"},
         "",
         {"/dev/ttyUSB0", "/dev/ttyUSB1"},
         ""},
        {"a vanished choice is cleared",
         {"ttyUSB1", "ttyUSB2"},
         cable,
         {"/dev/ttyUSB1", "/dev/ttyUSB2"},
         ""},
        {"macOS names and the prolific rule",
         {"cu.usbserial-10", "cu.SLAB_USBtoUART", "tty.Prolific"},
         "",
         {"/dev/cu.SLAB_USBtoUART", "/dev/cu.usbserial-10", "/dev/tty.Prolific"},
         ""},
    };
    // Cases run in order on one workspace, and each sets its own choice and device names before
    // refreshing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workspace().setAutoPort(c.chosen);
        devices = c.devices;
        workspace().refreshPorts();
        EXPECT_EQ(pathsOf(workspace().values().ports), c.ports);
        EXPECT_EQ(workspace().values().autoPort, c.autoPort);
    }
}

// readRadio leaves ttyUSB0 ready as a ZP5K. A refresh that keeps ttyUSB0 keeps that state; one
// that drops it clears the choice and ready state but keeps the single read result.
TEST_F(WorkspaceTest, AVanishedCableEndsTheReadyStateButKeepsTheRead) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    devices = {"ttyUSB0", "ttyUSB1"};
    workspace().refreshPorts();
    EXPECT_EQ(workspace().values().autoReadyModel, RadioModel::zp5k);

    devices = {"ttyUSB1", "ttyUSB2"};
    workspace().refreshPorts();
    EXPECT_EQ(workspace().values().autoPort, "");
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_EQ(workspace().values().autoReadyPort, "");
    EXPECT_EQ(workspace().values().liveResults.size(), 1u);
}

TEST_F(WorkspaceTest, ChoosingTheModelResetsTheReadyStateAndSaysWhatToDo) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    // The plan is saved to show that changing the model keeps the channels while clearing the
    // ready state, the read results and the master model.
    const auto plan = workspace().channels();
    choose(RadioModel::zp5ki);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "ZP5Ki selected. Ready to read the attached radio.");
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_EQ(workspace().values().autoReadyPort, "");
    EXPECT_TRUE(workspace().values().liveResults.empty());
    EXPECT_FALSE(workspace().values().masterModel);
    EXPECT_EQ(workspace().channels(), plan);

    // With no model chosen, the status asks for one.
    choose(std::nullopt);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Choose ZP5K or ZP5Ki, then read the attached radio.");
}

TEST_F(WorkspaceTest, ConnectionRefreshResetsTheCableAndKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    // Counts opens before the refresh so the release can be shown to open the cable exactly once.
    const auto opened = link.cable.portsOpened();
    workspace().refreshConnection();

    // The refresh runs as an operation: these values hold right after the call, before finish()
    // lets it end.
    EXPECT_TRUE(workspace().values().isRefreshingConnection);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Resetting the serial connection and refreshing the cable…");
    EXPECT_FALSE(workspace().values().selectedRadioModel);
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_TRUE(workspace().values().liveResults.empty());
    EXPECT_EQ(workspace().values().autoPort, cable);
    ASSERT_NO_FATAL_FAILURE(finish());

    EXPECT_FALSE(workspace().values().isRefreshingConnection);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Serial connection refreshed. Choose ZP5K or ZP5Ki before reading.");
    EXPECT_EQ(workspace().values().autoPort, cable);
    // The release opened the cable once, pulsed the modem lines and closed it again.
    EXPECT_EQ(link.cable.portsOpened(), opened + 1);
    EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
    EXPECT_EQ(link.cable.openedPaths().back(), cable.toStdString());
    EXPECT_EQ(link.cable.modemLineCalls().back(), true);
}

TEST_F(WorkspaceTest, ACableThatCannotBeResetSaysSo) {
    const struct {
        const char* name;
        std::function<void(sim::PortFaults&)> arrange;
    } cases[] = {
        {"cannot be opened", [](sim::PortFaults& port) { port.openError = EBUSY; }},
        {"refuses the modem lines", [](sim::PortFaults& port) { port.modemLinesError = ENOTTY; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults are reset first because they stay set on the simulated radio from one case to the
        // next.
        radio().faults().port = {};
        c.arrange(radio().faults().port);
        workspace().refreshConnection();
        ASSERT_TRUE(workspace().values().isRefreshingConnection);
        ASSERT_NO_FATAL_FAILURE(finish());
        EXPECT_EQ(workspace().values().liveReadStatus,
                  "The cable could not be reset. Reseat it, then refresh again.");
        EXPECT_FALSE(workspace().values().isRefreshingConnection);
        // A failed reset keeps the chosen cable.
        EXPECT_EQ(workspace().values().autoPort, cable);
    }
}

// With the chosen cable gone from the list, or no cable chosen, the refresh ends at once without
// an operation or an opened port. It still clears the model, the ready state and the results.
TEST_F(WorkspaceTest, ConnectionRefreshWithoutAListedCableTriesNoRelease) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const auto opened = link.cable.portsOpened();
    devices = {"ttyUSB1", "ttyUSB2"};  // the chosen cable vanished
    workspace().refreshConnection();
    EXPECT_FALSE(workspace().values().isRefreshingConnection);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Connection list refreshed. Choose the programming cable.");
    EXPECT_FALSE(workspace().values().selectedRadioModel);
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_TRUE(workspace().values().liveResults.empty());

    workspace().setAutoPort("");  // no cable chosen at all
    choose(RadioModel::zp5k);
    workspace().refreshConnection();
    EXPECT_FALSE(workspace().values().isRefreshingConnection);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Connection list refreshed. Choose the programming cable.");
    EXPECT_FALSE(workspace().values().selectedRadioModel);
    // The unchanged open count shows that neither refresh opened a port.
    EXPECT_EQ(link.cable.portsOpened(), opened);
}

}  // namespace
}  // namespace ferrolink::test_support
