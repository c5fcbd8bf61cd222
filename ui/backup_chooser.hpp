#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <functional>

namespace ferrolink {

class ContentView;
class RestoreChoicesModel;

/// "Restore Backup": the backups of the chosen radio type in the backup folder, newest first,
/// each with its radio's serial number and identity, when it was taken and its file. "Restore…",
/// Return or a double click on a row chooses that backup; the question that confirms the restore
/// follows. Everything it shows comes from the RestoreChoicesModel it is given.
class BackupChooser : public QDialog {
    Q_OBJECT
public:
    /// What choosing a backup does, once the chooser has closed: the backup's manifest.
    using Choose = std::function<void(const std::filesystem::path& backup)>;

    /// Shows `model` (which it takes as its child) and reads the folder.
    BackupChooser(RestoreChoicesModel* model, Choose choose, QWidget* parent = nullptr);

    RestoreChoicesModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    QLabel& summary() const { return *summary_; }
    /// Enabled while a backup is chosen in the table.
    QPushButton& restoreButton() const { return *restore_; }
    /// The manifest of the backup chosen in the table; empty for none.
    std::filesystem::path chosenBackup() const;

private:
    void render();
    void choose();

    RestoreChoicesModel* model_;
    Choose choose_;
    QLabel* summary_;
    QTableView* table_;
    QPushButton* restore_;
};

/// Opens the chooser over the window of `view` for the chosen radio type; the chosen backup goes
/// to `view.restoreFrom()`. It is deleted when closed. Nothing without a chosen radio type.
BackupChooser* openBackupChooser(ContentView& view);

}  // namespace ferrolink
