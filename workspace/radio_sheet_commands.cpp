// The radio sheet: the PDF of a verified write for the customer, saved where the user chooses.

#include "records/radio_sheet.hpp"
#include "sheet/gui_session.hpp"
#include "sheet/radio_sheet_pdf.hpp"
#include "workspace/background_work.hpp"
#include "workspace/content_state.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

void WorkspaceModel::saveRadioSheet(const std::filesystem::path& report) {
    // The report and every file it names are read before the user is asked anything: a sheet
    // that cannot be made is said at once.
    records::RadioSheet sheet;
    try {
        sheet = records::radioSheetOf(report);
    } catch (...) {
        state_->notify(WorkspaceTexts::couldNotSaveSheetTitle(),
                       QString::fromStdString(BackgroundWork::describe(std::current_exception())),
                       true);
        return;
    }
    FileChooser* files = state_->environment().files;
    const auto target =
        files ? files->chooseSaveLocation(PlanFileKind::pdf,
                                          WorkspaceTexts::radioSheetProposedName(sheet.serial))
              : std::nullopt;
    if (!target) {
        return;
    }
    const std::filesystem::path path = target->toStdString();
    try {
        const sheet::GuiSession gui;
        sheet::saveRadioSheets({sheet}, path);
    } catch (...) {
        state_->notify(WorkspaceTexts::couldNotSaveSheetTitle(),
                       QString::fromStdString(BackgroundWork::describe(std::current_exception())),
                       true);
        return;
    }
    show(WorkspaceTexts::radioSheetSavedTitle(),
         WorkspaceTexts::radioSheetSavedMessage(sheet.serial, path));
}

void WorkspaceModel::saveLastRadioSheet() {
    if (canSaveLastRadioSheet(values())) {
        saveRadioSheet(values().lastVerifiedReport);
    }
}

}  // namespace ferrolink
