#include "workspace_fixture.hpp"

#include <QCoreApplication>
#include <QSignalSpy>

#include "link/port_configuration.hpp"
#include "support/printers.hpp"

namespace ferrolink::test_support {

namespace {

/// The application object whose event loop delivers the workspace's outcomes, for all tests;
/// none when the test program has made its own (the window's tests make a QApplication).
class ApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr) {
            return;
        }
        static int argc = 1;
        static char name[] = "workspace_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QCoreApplication> application_;
};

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

WorkspaceFixture::WorkspaceFixture(RadioModel radioModel)
    : radioModel(radioModel), link(radioModel) {
    WorkspaceEnvironment environment{
        link.context,
        [this] { return devices; },
        [this](const std::string& path) {
            NorixSerialReader::releaseConnection(path, link.context);
        },
        &files,
        {},  // simulated cables: no device folder
    };
    workspace_ = std::make_unique<WorkspaceModel>(std::move(environment));
}

WorkspaceFixture::~WorkspaceFixture() = default;

void WorkspaceFixture::finish() {
    QSignalSpy finished(workspace_.get(), &WorkspaceModel::operationFinished);
    ASSERT_TRUE(finished.wait(60'000)) << "the operation did not finish";
}

void WorkspaceFixture::choose(std::optional<RadioModel> model) {
    workspace().setSelectedRadioModel(model);
    workspace().selectedRadioTypeChanged();
}

void WorkspaceFixture::readRadio() {
    choose(radioModel);
    workspace().readAttachedRadio(workspace().autoPort());
    ASSERT_TRUE(workspace().isLiveReading());
    finish();
    ASSERT_EQ(workspace().autoReadyModel(), radioModel)
        << workspace().readFailureMessage().toStdString();
}

void WorkspaceFixture::program() {
    workspace().programAttachedCompanyDefault(workspace().autoPort());
    ASSERT_TRUE(workspace().isProgramming());
    finish();
    ASSERT_TRUE(workspace().pendingVerification()) << workspace().noticeMessage().toStdString();
}

void WorkspaceFixture::programAndPowerCycle() {
    readRadio();
    program();
    radio().powerCycle();
}

Snapshot::Snapshot(const WorkspaceModel& workspace)
    : channels(workspace.channels()),
      autoPort(workspace.autoPort()),
      selectedRadioModel(workspace.selectedRadioModel()),
      autoReadyModel(workspace.autoReadyModel()),
      autoReadyPort(workspace.autoReadyPort()),
      ports(workspace.ports()),
      showingReadFailure(workspace.showingReadFailure()),
      readFailureMessage(workspace.readFailureMessage()),
      showingProgramComplete(workspace.showingProgramComplete()),
      programCompleteMessage(workspace.programCompleteMessage()),
      masterModel(workspace.masterModel()),
      isLiveReading(workspace.isLiveReading()),
      isRefreshingConnection(workspace.isRefreshingConnection()),
      liveReadStatus(workspace.liveReadStatus()),
      liveResults(workspace.liveResults()),
      isProgramming(workspace.isProgramming()),
      pendingVerification(workspace.pendingVerification()),
      optionalVerification(workspace.optionalVerification()),
      channelAnnounceEnabled(workspace.channelAnnounceEnabled()),
      progressPhase(workspace.progressPhase()),
      progressDone(workspace.progressDone()),
      progressTotal(workspace.progressTotal()) {}

QString nameOf(RadioModel model) {
    return QString::fromUtf8(std::string(rawValue(model)));
}

}  // namespace ferrolink::test_support
