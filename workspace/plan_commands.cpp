// The plan commands: validation, the company standard, and the JSON and CSV plan files.

#include <chrono>

#include "formats/csv_codec.hpp"
#include "formats/plan_file.hpp"
#include "formats/record_file.hpp"
#include "model/company_standard.hpp"
#include "model/plan_validation.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

std::filesystem::path filePath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// Used only inside catch blocks: turns the exception in flight, of any type, into the notice's
// text.
QString describeCurrentException() {
    return QString::fromStdString(BackgroundWork::describe(std::current_exception()));
}

}  // namespace

QStringList WorkspaceModel::validationIssues() const {
    QStringList issues;
    // The qualified name calls the validation module's free function, not this member, on the
    // current channels.
    for (const auto& issue : ferrolink::validationIssues(channels())) {
        issues.push_back(QString::fromStdString(issue));
    }
    return issues;
}

void WorkspaceModel::applyCompanyStandard() {
    const auto change = state_->change();
    // The table's channels are replaced by the standard applied to the current ones, then the
    // notice is shown.
    state_->editChannels(CompanyStandard::applying(channels()));
    show(WorkspaceTexts::companyPlanTitle(), WorkspaceTexts::companyPlanMessage());
}

void WorkspaceModel::saveWorkspace() {
    FileChooser* files = state_->environment().files;
    // Without a file chooser in the environment, or when the user cancels, the command does
    // nothing.
    const auto target = files ? files->chooseSaveLocation(PlanFileKind::json,
                                                          WorkspaceTexts::jsonPlanProposedName())
                              : std::nullopt;
    if (!target) {
        return;
    }
    try {
        // The JSON file also records the master model, ZP5K when none is set, and the current
        // time.
        writeFileAtomically(filePath(*target),
                            PlanFile::text(PlanFile::Format::json, channels(),
                                           values().masterModel.value_or(RadioModel::zp5k),
                                           std::chrono::system_clock::now()));
    } catch (...) {
        // Any failure shows a notice and skips the success message.
        state_->notify(WorkspaceTexts::couldNotSaveTitle(), describeCurrentException(), true);
        return;
    }
    show(WorkspaceTexts::planSavedTitle(), WorkspaceTexts::planSavedMessage());
}

void WorkspaceModel::openWorkspace() {
    FileChooser* files = state_->environment().files;
    const auto source = files ? files->chooseFileToOpen() : std::nullopt;
    if (!source) {
        return;
    }
    std::vector<Channel> plan;
    try {
        // The file is read in full before the table changes, so a file that fails to read leaves
        // the plan untouched.
        plan = PlanFile::read(filePath(*source)).channels;
    } catch (...) {
        state_->notify(WorkspaceTexts::couldNotOpenTitle(), describeCurrentException(), true);
        return;
    }
    // Only the channels of the file are taken; the master model is not changed here.
    state_->editChannels(std::move(plan));
}

void WorkspaceModel::exportCSV() {
    FileChooser* files = state_->environment().files;
    const auto target =
        files ? files->chooseSaveLocation(PlanFileKind::csv, WorkspaceTexts::csvPlanProposedName())
              : std::nullopt;
    if (!target) {
        return;
    }
    try {
        // The CSV file holds the channels only.
        writeFileAtomically(filePath(*target), CSVCodec::encode(channels()));
    } catch (...) {
        state_->notify(WorkspaceTexts::couldNotExportTitle(), describeCurrentException(), true);
        return;
    }
    show(WorkspaceTexts::csvExportedTitle(), WorkspaceTexts::csvExportedMessage());
}

}  // namespace ferrolink
