#pragma once

#include <QFileDialog>
#include <memory>

#include "workspace/file_chooser.hpp"

namespace ferrolink {

/// The plan commands' save and open dialogs, over the active window, starting in the user's
/// Documents folder. A name saved without an extension gets the format's own (".json" or
/// ".csv"), so that Open Plan reads the file back in the format it was written in.
class DialogFileChooser final : public FileChooser {
public:
    /// The save dialog for a file of `kind` in `folder`, proposing `proposedName`; not yet shown.
    static std::unique_ptr<QFileDialog> saveDialog(PlanFileKind kind, const QString& proposedName,
                                                   const QString& folder, QWidget* parent);

    std::optional<QString> chooseSaveLocation(PlanFileKind kind,
                                              const QString& proposedName) override;
    std::optional<QString> chooseFileToOpen() override;
};

}  // namespace ferrolink
