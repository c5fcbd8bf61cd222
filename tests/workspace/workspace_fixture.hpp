#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/simulated_link.hpp"
#include "workspace/file_chooser.hpp"
#include "workspace/workspace_model.hpp"

/// Texts print as text in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace ferrolink::test_support {

/// Dialogs that give the answers queued in `answers`, in order; no answer left is a cancel.
class ScriptedFiles final : public FileChooser {
public:
    struct SaveRequest {
        PlanFileKind kind;
        QString proposedName;
    };

    std::deque<std::optional<QString>> answers;
    std::vector<SaveRequest> saveRequests;
    int openRequests = 0;

    std::optional<QString> chooseSaveLocation(PlanFileKind kind,
                                              const QString& proposedName) override;
    std::optional<QString> chooseFileToOpen() override;

private:
    std::optional<QString> next();
};

/// The cable every workspace test uses: "ttyUSB0" in the device folder.
inline const QString cable = QStringLiteral("/dev/ttyUSB0");

/// A workspace on a simulated radio of the test's model, in virtual time, with a device folder
/// that lists `devices`, the real cable release on the simulated cable, and scripted dialogs.
/// Radio operations run on the workspace's real background thread; the test waits for them in
/// the event loop.
class WorkspaceFixture {
public:
    explicit WorkspaceFixture(RadioModel radioModel = RadioModel::zp5k);
    ~WorkspaceFixture();

    WorkspaceModel& workspace() { return *workspace_; }
    sim::SimulatedRadio& radio() { return link.radio(); }

    /// awaitOperation() on this workspace.
    void finish();
    /// Chooses `model` in the main bar, as the window does.
    void choose(std::optional<RadioModel> model);
    /// Chooses the radio's model and reads it on the cable; the read must succeed.
    void readRadio();
    /// Programs the radio just read; the write must succeed.
    void program();
    /// Reads the radio, programs it and power-cycles it: a write awaiting verification.
    void programAndPowerCycle();

    RadioModel radioModel;
    std::vector<std::string> devices{"ttyUSB0"};
    ScriptedFiles files;
    SimulatedLink link;

private:
    std::unique_ptr<WorkspaceModel> workspace_;
};

/// Waits (in the event loop, up to a minute) until the radio operation or cable release that was
/// started has finished; returns at once when it has finished already.
void awaitOperation(WorkspaceModel& workspace);

/// "Cable Check" on a simulated cable: no device to look at, only the radio on it.
CableChecker simulatedCableCheck();

/// A test with a ZP5K workspace.
class WorkspaceTest : public testing::Test, public WorkspaceFixture {};

/// A test run once with each model.
class WorkspaceModelTest : public testing::TestWithParam<RadioModel>, public WorkspaceFixture {
public:
    WorkspaceModelTest() : WorkspaceFixture(GetParam()) {}
};

/// Every value of the workspace but the notice's, which the refusals under test set.
WorkspaceValues valuesBesideNotice(const WorkspaceModel& workspace);

/// The display name of a model as a QString.
QString nameOf(RadioModel model);

}  // namespace ferrolink::test_support
