// The cable list follows the plug: a temporary folder stands in for "/dev".

#include "workspace/cable_watch.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>
#include <future>

#include "link/cable_discovery.hpp"
#include "link/port_configuration.hpp"
#include "support/printers.hpp"
#include "support/temp_folder.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace fs = std::filesystem;

/// A workspace whose device folder is a temporary folder, on a simulated radio whose opening
/// can be held back, so that a read is still running while cables come and go.
class CableWatchTest : public testing::Test {
protected:
    // Wires the workspace to the temporary folder. The port lister reads the folder's entry names,
    // and the release hook hands a path to NorixSerialReader::releaseConnection. The radio's port
    // opener first waits on opening, so a read started by a test stays live until letOpen is
    // called.
    CableWatchTest() {
        WorkspaceEnvironment environment{
            link.context,
            [this] { return deviceNames(devices.path()); },
            [this](const std::string& path) {
                NorixSerialReader::releaseConnection(path, link.context);
            },
            &files,
            devices.path(),
            {},
        };
        // The wait blocks whichever thread opens the port. Once released, the open goes to the
        // simulated link's context as usual.
        environment.radio.openPort = [this](const std::string& path) {
            opening.wait();
            return link.context.openPort(path);
        };
        workspace_ = std::make_unique<WorkspaceModel>(std::move(environment));
    }
    // Releasing the opener in the destructor body lets a still-blocked open finish before any
    // member is destroyed. Otherwise a read waiting on opening would outlive the promise it waits
    // on.
    ~CableWatchTest() override { letOpen(); }

    WorkspaceModel& workspace() { return *workspace_; }
    // A temporary ofstream creates an empty file and closes it at once, which is enough for the
    // device folder to list the name.
    void plug(const char* name) { std::ofstream(devices.path() / name); }
    void pull(const char* name) { fs::remove(devices.path() / name); }
    // std::promise::set_value throws on a second call, so the flag lets a test call this and the
    // destructor call it again.
    void letOpen() {
        if (!opened) {
            opened = true;
            open.set_value();
        }
    }
    /// Waits in the event loop until the cable list has changed by itself.
    void awaitNewList() {
        // The loop waits again because changed() may fire without the port list differing from the
        // snapshot. Each wait allows ten seconds, and a timeout fails the test and returns from
        // this helper.
        const auto before = workspace_->values().ports;
        QSignalSpy changed(workspace_.get(), &WorkspaceModel::changed);
        while (workspace_->values().ports == before) {
            ASSERT_TRUE(changed.wait(10'000)) << "the cable list did not follow";
        }
    }
    void finish() { awaitOperation(*workspace_); }

    TempFolder devices;
    SimulatedLink link{RadioModel::zp5k};
    ScriptedFiles files;
    std::promise<void> open;
    // Initialised from open, so open must stay declared above it. The shared future lets every
    // waiting open call wait on the same signal.
    std::shared_future<void> opening = open.get_future().share();
    bool opened = false;

private:
    // Declared last, so it is built after every member its environment captures and destroyed
    // before them.
    std::unique_ptr<WorkspaceModel> workspace_;
};

std::vector<std::string> pathsOf(const std::vector<RadioPort>& ports) {
    std::vector<std::string> paths;
    for (const auto& port : ports) {
        paths.push_back(port.path);
    }
    return paths;
}

TEST_F(CableWatchTest, PluggingInAndPullingACableUpdatesTheList) {
    EXPECT_TRUE(workspace().values().ports.empty());

    plug("ttyUSB0");
    awaitNewList();
    // The expected path starts with /dev/ although the file lives in the temporary folder, so the
    // list is built from entry names, not from the folder's own path.
    EXPECT_EQ(pathsOf(workspace().values().ports), std::vector<std::string>{"/dev/ttyUSB0"});
    EXPECT_EQ(workspace().values().autoPort, "/dev/ttyUSB0");  // the one cable is chosen

    plug("ttyUSB1");
    awaitNewList();
    EXPECT_EQ(pathsOf(workspace().values().ports),
              (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));

    pull("ttyUSB0");
    awaitNewList();
    EXPECT_EQ(pathsOf(workspace().values().ports), std::vector<std::string>{"/dev/ttyUSB1"});
    EXPECT_EQ(workspace().values().autoPort, "/dev/ttyUSB1");
}

TEST_F(CableWatchTest, APulledCableWaitsForTheReadOnItThenClearsTheChoiceAndTheReadyState) {
    plug("ttyUSB0");
    plug("ttyUSB1");
    plug("ttyUSB2");
    awaitNewList();
    const std::vector<std::string> all{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"};
    ASSERT_EQ(pathsOf(workspace().values().ports), all);
    // With three cables there is no automatic choice, so the test picks one before reading.
    workspace().setAutoPort("/dev/ttyUSB0");
    workspace().chooseRadioModel(RadioModel::zp5k);
    workspace().readAttachedRadio("/dev/ttyUSB0");
    // The read is still live here because its port open is held on opening.
    ASSERT_TRUE(workspace().values().isLiveReading);

    // Pulled while the read runs: the list keeps the cable until the read has ended.
    pull("ttyUSB0");
    auto* watch = workspace().findChild<CableWatch*>();
    ASSERT_NE(watch, nullptr);
    // Checked directly instead of through awaitNewList, because the list is expected to stay the
    // same and waiting for a change would only time out.
    watch->checkCables();
    EXPECT_EQ(pathsOf(workspace().values().ports), all);
    EXPECT_EQ(workspace().values().autoPort, "/dev/ttyUSB0");

    letOpen();
    finish();
    EXPECT_EQ(pathsOf(workspace().values().ports),
              (std::vector<std::string>{"/dev/ttyUSB1", "/dev/ttyUSB2"}));
    // Two cables remain, so the choice is cleared rather than moved to one of them.
    EXPECT_EQ(workspace().values().autoPort, "");
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_EQ(workspace().values().autoReadyPort, "");
    EXPECT_FALSE(workspace().values().isLiveReading);
}

TEST_F(CableWatchTest, OtherDevicesLeaveTheListAndTheChoiceAlone) {
    plug("ttyUSB0");
    awaitNewList();
    workspace().setAutoPort("");  // the technician cleared the automatic choice
    plug("ttyS4");
    plug("video0");
    // The list must not change here, so the watch is checked directly rather than awaited.
    workspace().findChild<CableWatch*>()->checkCables();
    EXPECT_EQ(pathsOf(workspace().values().ports), std::vector<std::string>{"/dev/ttyUSB0"});
    EXPECT_EQ(workspace().values().autoPort, "");
}

// A workspace from WorkspaceFixture gets no CableWatch child at all.
TEST(CableWatchAbsentTest, SimulatedCablesHaveNoWatch) {
    WorkspaceFixture fixture;
    EXPECT_EQ(fixture.workspace().findChild<CableWatch*>(), nullptr);
}

}  // namespace
}  // namespace ferrolink::test_support
