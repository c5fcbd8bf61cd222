/*
 * Builds and runs the file dialogs behind the plan commands' save and open choices, each over the
 * application's active window and starting in the Documents folder. The save choice gets its
 * dialog from saveDialog, which picks the title, filter and default suffix from the file kind, and
 * runs it modally. The open choice uses Qt's static open dialog. Both return no value when the
 * user cancels, so callers only ever receive a chosen path.
 */
#include "ui/dialog_file_chooser.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace ferrolink {

namespace {

// Falls back to the home folder when the Documents folder does not exist on disk.
QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

std::unique_ptr<QFileDialog> DialogFileChooser::saveDialog(PlanFileKind kind,
                                                           const QString& proposedName,
                                                           const QString& folder, QWidget* parent) {
    struct Kind {
        QString title;
        QString filter;
        QString suffix;
    };
    // Any kind other than json or csv gets the radio sheet's PDF title, filter and suffix.
    const Kind shown = kind == PlanFileKind::json
                           ? Kind{QStringLiteral("Save Plan"),
                                  QStringLiteral("Plan files (*.json)"), QStringLiteral("json")}
                       : kind == PlanFileKind::csv
                           ? Kind{QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"),
                                  QStringLiteral("csv")}
                           : Kind{QStringLiteral("Save Radio Sheet"),
                                  QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf")};
    auto dialog = std::make_unique<QFileDialog>(parent, shown.title, folder, shown.filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Added before the dialog asks whether to replace a file, so it asks about the real name.
    dialog->setDefaultSuffix(shown.suffix);
    dialog->selectFile(proposedName);
    return dialog;
}

std::optional<QString> DialogFileChooser::chooseSaveLocation(PlanFileKind kind,
                                                             const QString& proposedName) {
    const auto dialog = saveDialog(kind, proposedName, startFolder(), QApplication::activeWindow());
    // Cancelling, or accepting with no file selected, both yield no location.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> DialogFileChooser::chooseFileToOpen() {
    const QString path = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QStringLiteral("Open Plan"), startFolder(),
        QStringLiteral("Plan files (*.json *.csv);;All files (*)"));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace ferrolink
