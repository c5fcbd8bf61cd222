/*
 * Backs a table of backup choices. refresh hands backupChoices to a background worker; on
 * completion, the rows and the summary are swapped in inside a model reset, and loaded is emitted.
 * The loading_ flag keeps a second reading from starting until the first has been applied.
 */
#include "workspace/restore_choices_model.hpp"

#include "records/identity_fields.hpp"
#include "workspace/background_work.hpp"
#include "workspace/restore_texts.hpp"

namespace ferrolink {

RestoreChoicesModel::RestoreChoicesModel(std::filesystem::path folder, RadioModel model,
                                         QObject* parent)
    : QAbstractTableModel(parent),
      folder_(std::move(folder)),
      model_(model),
      work_(std::make_unique<BackgroundWork>()),
      summary_(RestoreTexts::readingBackups()) {}

RestoreChoicesModel::~RestoreChoicesModel() = default;

void RestoreChoicesModel::refresh() {
    // A refresh asked for while a reading runs is dropped rather than queued.
    if (loading_) {
        return;
    }
    loading_ = true;
    work_->run<std::vector<BackupChoice>>(
        [folder = folder_, model = model_] { return backupChoices(folder, model); },
        [this](const Outcome<std::vector<BackupChoice>>& outcome) {
            // The reset brackets both branches, so views drop their old rows even when the reading
            // failed.
            beginResetModel();
            if (outcome.value) {
                choices_ = *outcome.value;
                summary_ = RestoreTexts::backupsFound(model_, choices_.size(), folder_);
            } else {
                choices_.clear();
                // On failure the table is emptied, and the summary shows the failure text instead
                // of a count.
                summary_ = QString::fromStdString(outcome.failure);
            }
            endResetModel();
            loading_ = false;
            emit loaded();
        });
}

std::filesystem::path RestoreChoicesModel::backupPath(int row) const {
    // Negative or past-the-end rows, such as -1, give an empty path.
    return row >= 0 && static_cast<std::size_t>(row) < choices_.size()
               ? choices_[static_cast<std::size_t>(row)].manifest
               : std::filesystem::path();
}

int RestoreChoicesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(choices_.size());
}

int RestoreChoicesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column::columns;
}

QVariant RestoreChoicesModel::data(const QModelIndex& index, int role) const {
    // Only the display and tooltip roles carry text; out-of-range rows are refused before choices_
    // is indexed.
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const BackupChoice& choice = choices_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case Column::serial:
        case Column::firmware: {
            // Both identity columns show the full identity text as their tooltip; the cell shows
            // only the parsed serial or firmware.
            if (role == Qt::ToolTipRole) {
                return QString::fromStdString(choice.identity);
            }
            const records::IdentityFields fields = records::identityFields(choice.identity);
            return QString::fromStdString(index.column() == Column::serial ? fields.serial
                                                                           : fields.firmware);
        }
        case Column::taken:
            return QString::fromStdString(localDateTime(choice.takenAt));
        case Column::file: {
            // Relative to the backup folder: a cable's subfolder shows with its name.
            const std::filesystem::path relative =
                choice.manifest.lexically_relative(folder_).replace_extension(".norixraw");
            return QString::fromStdString(role == Qt::ToolTipRole ? choice.manifest.string()
                                                                  : relative.string());
        }
        default:
            return {};
    }
}

QVariant RestoreChoicesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The headers follow the order of the Column enum, and columns is their count, so any other
    // section has no header.
    static const char* const headers[] = {"Serial", "Firmware", "Taken", "Backup"};
    return section >= 0 && section < Column::columns ? QString::fromLatin1(headers[section])
                                                     : QVariant();
}

}  // namespace ferrolink
