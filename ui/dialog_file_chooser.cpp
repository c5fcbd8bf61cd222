#include "ui/dialog_file_chooser.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace ferrolink {

namespace {

QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

std::unique_ptr<QFileDialog> DialogFileChooser::saveDialog(PlanFileKind kind,
                                                           const QString& proposedName,
                                                           const QString& folder, QWidget* parent) {
    const bool json = kind == PlanFileKind::json;
    auto dialog = std::make_unique<QFileDialog>(
        parent, json ? QStringLiteral("Save Plan") : QStringLiteral("Export CSV"), folder,
        json ? QStringLiteral("Plan files (*.json)") : QStringLiteral("CSV files (*.csv)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Added before the dialog asks whether to replace a file, so it asks about the real name.
    dialog->setDefaultSuffix(json ? QStringLiteral("json") : QStringLiteral("csv"));
    dialog->selectFile(proposedName);
    return dialog;
}

std::optional<QString> DialogFileChooser::chooseSaveLocation(PlanFileKind kind,
                                                             const QString& proposedName) {
    const auto dialog = saveDialog(kind, proposedName, startFolder(), QApplication::activeWindow());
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
