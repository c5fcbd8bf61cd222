#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/radio_model.hpp"
#include "workspace/restore_choices.hpp"

namespace ferrolink {

class BackgroundWork;

/// "Restore Backup…": the backups of one radio model in the backup folder and its cable
/// subfolders as a read-only table, newest first, one row per backup: the radio's serial number
/// and firmware as its identity shows them (the whole identity as their tooltip), when the backup
/// was taken and its file. The folder is read on a background
/// thread; the rows are replaced on the interface thread when the reading is done.
class RestoreChoicesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { serial, firmware, taken, file, columns };

    RestoreChoicesModel(std::filesystem::path folder, RadioModel model, QObject* parent = nullptr);
    ~RestoreChoicesModel() override;

    /// Reads the folder again; returns at once while a reading is under way.
    void refresh();
    bool isLoading() const { return loading_; }
    RadioModel radioModel() const { return model_; }
    /// "Reading the backups…" while the first reading runs; then how many backups of the model
    /// there are and where, or that there is none yet, or why the folder could not be read.
    QString summaryLine() const { return summary_; }
    const std::vector<BackupChoice>& choices() const { return choices_; }
    /// The manifest of the backup in `row`; empty for no row.
    std::filesystem::path backupPath(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    /// A reading has been applied (or has failed): the rows and the summary are new.
    void loaded();

private:
    std::filesystem::path folder_;
    RadioModel model_;
    std::unique_ptr<BackgroundWork> work_;
    bool loading_ = false;
    std::vector<BackupChoice> choices_;
    QString summary_;
};

}  // namespace ferrolink
