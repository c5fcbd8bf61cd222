#pragma once

#include <QString>
#include <optional>

namespace ferrolink {

/// The kinds of plan file the save and open dialogs offer.
enum class PlanFileKind {
    /// The JSON plan file, "*.json".
    json,
    /// Comma-separated text, "*.csv".
    csv,
    /// A radio sheet, "*.pdf".
    pdf,
};

/// The save and open dialogs of the plan commands. The window supplies the real dialogs; tests
/// supply scripted answers.
class FileChooser {
public:
    virtual ~FileChooser() = default;

    /// Asks where to save a file of `kind`, proposing `proposedName`; nothing when the user
    /// cancels.
    virtual std::optional<QString> chooseSaveLocation(PlanFileKind kind,
                                                      const QString& proposedName) = 0;

    /// Asks which plan file to open, JSON or comma-separated text; nothing when the user cancels.
    virtual std::optional<QString> chooseFileToOpen() = 0;
};

}  // namespace ferrolink
