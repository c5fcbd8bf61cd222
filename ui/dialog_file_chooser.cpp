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

std::optional<QString> DialogFileChooser::chooseSaveLocation(PlanFileKind kind,
                                                             const QString& proposedName) {
    const QString filter = kind == PlanFileKind::json ? QStringLiteral("Plan files (*.json)")
                                                      : QStringLiteral("CSV files (*.csv)");
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(),
        kind == PlanFileKind::json ? QStringLiteral("Save Plan") : QStringLiteral("Export CSV"),
        QDir(startFolder()).filePath(proposedName), filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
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
