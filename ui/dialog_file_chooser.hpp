#pragma once

#include "workspace/file_chooser.hpp"

namespace ferrolink {

/// The plan commands' save and open dialogs, over the active window, starting in the user's
/// Documents folder.
class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> chooseSaveLocation(PlanFileKind kind,
                                              const QString& proposedName) override;
    std::optional<QString> chooseFileToOpen() override;
};

}  // namespace ferrolink
