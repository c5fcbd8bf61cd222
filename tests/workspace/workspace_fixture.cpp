/*
 * Builds the workspace used by the tests and the helpers around it. A global test environment
 * creates a QCoreApplication when none exists, so an event loop can deliver the workspace's
 * outcomes. WorkspaceFixture connects a WorkspaceModel to the simulated link, to a device list the
 * test may change at any time, to scripted dialogs and to a cable check that looks only at the
 * radio. readRadio, program and programAndPowerCycle each start an operation and then block in
 * awaitOperation until operationFinished arrives.
 */
#include "workspace_fixture.hpp"

#include <QCoreApplication>
#include <QSignalSpy>

#include "doctor/radio_check.hpp"
#include "link/port_configuration.hpp"
#include "support/printers.hpp"
#include "workspace/content_state.hpp"

namespace ferrolink::test_support {

namespace {

/// The application object whose event loop delivers the workspace's outcomes, for all tests;
/// none when the test program has made its own (the window's tests make a QApplication).
class ApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // Qt allows only one application object per process, so a QApplication made by the test
        // program is used as it stands.
        if (QCoreApplication::instance() != nullptr) {
            return;
        }
        // Static because QCoreApplication keeps references to argc and argv for its whole
        // lifetime; locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "workspace_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Resets only an application this environment made; when the test program made its own, the
    // pointer is null and nothing happens.
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QCoreApplication> application_;
};

// Registering during static initialisation puts the environment in place before the tests run;
// gtest takes ownership of the new object.
[[maybe_unused]] testing::Environment* const applicationEnvironment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

std::optional<QString> ScriptedFiles::chooseSaveLocation(PlanFileKind kind,
                                                         const QString& proposedName) {
    saveRequests.push_back({kind, proposedName});
    return next();
}

std::optional<QString> ScriptedFiles::chooseFileToOpen() {
    ++openRequests;
    return next();
}

// An empty queue and a nullopt entry both count as a cancel. For example, answers {"a.csv",
// nullopt} give "a.csv", then nullopt, then nullopt for every later request.
std::optional<QString> ScriptedFiles::next() {
    if (answers.empty()) {
        return std::nullopt;
    }
    const bool cancel = !answers.front();
    const QString path = answers.front().value_or(QString());
    answers.pop_front();
    if (cancel) {
        return std::nullopt;
    }
    return path;
}

CableChecker simulatedCableCheck() {
    // With no radio context the report carries the port and no checks; with one, it carries only
    // the radio check for that port.
    return [](const std::string& port, const std::optional<LinkContext>& radio) {
        doctor::CableReport report{port, {}};
        if (radio) {
            report.checks.push_back(doctor::radioCheck(port, *radio));
        }
        return report;
    };
}

WorkspaceFixture::WorkspaceFixture(RadioModel radioModel)
    : radioModel(radioModel), link(radioModel) {
    // The lambdas capture this, so the fixture must outlive the workspace; workspace_ is declared
    // last and is therefore destroyed first. The lister returns the current devices on each call,
    // so a test can change them after construction.
    WorkspaceEnvironment environment{
        link.context,
        [this] { return devices; },
        [this](const std::string& path) {
            NorixSerialReader::releaseConnection(path, link.context);
        },
        &files,
        {},  // simulated cables: no device folder
        simulatedCableCheck(),
    };
    workspace_ = std::make_unique<WorkspaceModel>(std::move(environment));
}

WorkspaceFixture::~WorkspaceFixture() = default;

void awaitOperation(WorkspaceModel& workspace) {
    // The outcome is applied in the event loop, so it may have come already while the test waited
    // there for something else; then the busy flags are clear and there is nothing to wait for.
    if (!busy(workspace.values())) {
        return;
    }
    // No event is processed between the busy check and the creation of the spy, so the finish
    // signal cannot arrive unseen; wait runs the event loop until the signal comes or 60 seconds
    // pass.
    QSignalSpy finished(&workspace, &WorkspaceModel::operationFinished);
    // A failing ASSERT returns only from this function; the caller then goes on to its own checks.
    ASSERT_TRUE(finished.wait(60'000)) << "the operation did not finish";
}

void WorkspaceFixture::finish() {
    awaitOperation(*workspace_);
}

void WorkspaceFixture::choose(std::optional<RadioModel> model) {
    workspace().chooseRadioModel(model);
}

void WorkspaceFixture::readRadio() {
    choose(radioModel);
    // Checking that the read started catches a refused start here; otherwise finish would return
    // at once, because nothing is busy.
    workspace().readAttachedRadio(workspace().values().autoPort);
    ASSERT_TRUE(workspace().values().isLiveReading);
    finish();
    ASSERT_EQ(workspace().values().autoReadyModel, radioModel)
        << workspace().values().readFailureMessage.toStdString();
}

void WorkspaceFixture::program() {
    workspace().programAttachedCompanyDefault(workspace().values().autoPort);
    ASSERT_TRUE(workspace().values().isProgramming);
    finish();
    // The notice text is printed on failure, since a refused or failed write reports its reason
    // there.
    ASSERT_TRUE(workspace().values().pendingVerification)
        << workspace().values().noticeMessage.toStdString();
}

void WorkspaceFixture::programAndPowerCycle() {
    readRadio();
    program();
    // Power-cycles only after the write has finished and is awaiting verification, which leaves
    // the state that the verify tests start from.
    radio().powerCycle();
}

// Clears all four notice fields, so tests can compare the rest of the state before and after a
// refused command.
WorkspaceValues valuesBesideNotice(const WorkspaceModel& workspace) {
    WorkspaceValues values = workspace.values();
    values.noticeTitle.clear();
    values.noticeMessage.clear();
    values.showingNotice = false;
    values.noticeIsFailure = false;
    return values;
}

QString nameOf(RadioModel model) {
    return QString::fromUtf8(std::string(rawValue(model)));
}

}  // namespace ferrolink::test_support
