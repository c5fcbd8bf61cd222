/*
 * Reads the fleet ledger of the record folders on a background thread and shows it as a flat,
 * read-only table. refresh starts at most one reading at a time, guarded by loading_. The worker
 * builds a Reading from a copy of the folder list: rows, the report path of each row, the summary
 * line and the damaged-file lines. The completion handler swaps these into the model inside a
 * model reset, or empties the table and shows the failure text as the summary, then emits loaded.
 * FleetRecordsFilter uses the state role that data serves for every cell to keep only the radios
 * written and not verified.
 */
#include "workspace/fleet_records_model.hpp"

#include "records/ledger_building.hpp"
#include "records/radio_status.hpp"
#include "workspace/background_work.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

// Converts a standard string to a QString; every text column goes through it.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

/// What a reading hands back to the interface thread.
struct Reading {
    // rows and reports stay index-aligned: reports[i] is the report of rows[i].
    std::vector<records::LedgerRow> rows;
    /// The report each row names, with its folder.
    std::vector<std::filesystem::path> reports;
    // Either the ledger's summary line, or the text saying no radio has been read yet.
    QString summary;
    QStringList problems;
};

/// No record folder exists yet: a fresh home, where no radio has been read.
bool noFolderYet(const std::vector<std::filesystem::path>& folders) {
    // Any folder that exists, or whose existence cannot be checked, ends the search with false, so
    // the ledger reading then runs and reports it.
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::exists(folder, error) || error) {
            return false;
        }
    }
    // An empty folder list gives false, so front() is only used on a non-empty list.
    return !folders.empty();
}

/// The report a row names, among its radio's records.
std::filesystem::path reportOf(const records::RadioHistory& radio, const records::LedgerRow& row) {
    // A row naming no report gets an empty path; otherwise only verification events are searched,
    // by file name, and the first match's full path is returned.
    if (row.report.empty()) {
        return {};
    }
    for (const records::RecordEvent& event : radio.events) {
        if (event.kind == records::RecordEventKind::verification &&
            event.record.filename().string() == row.report) {
            return event.record;
        }
    }
    return {};
}

}  // namespace

// The summary shows "Reading the records…" until the first reading is applied; no reading starts
// until refresh is called.
FleetRecordsModel::FleetRecordsModel(std::vector<std::filesystem::path> folders, QObject* parent)
    : QAbstractTableModel(parent),
      folders_(std::move(folders)),
      work_(std::make_unique<BackgroundWork>()),
      summary_(QStringLiteral("Reading the records\u2026")) {}

FleetRecordsModel::~FleetRecordsModel() = default;

void FleetRecordsModel::refresh() {
    // A second call while a reading runs does nothing; loading_ is cleared only by the completion
    // handler.
    if (loading_) {
        return;
    }
    loading_ = true;
    work_->run<Reading>(
        [folders = folders_] {
            Reading reading;
            if (noFolderYet(folders)) {
                // A fresh home gives no rows and a summary naming the first folder.
                reading.summary = WorkspaceTexts::noRadioReadYet(folders.front());
                return reading;
            }
            const records::FleetLedger ledger = records::buildFleetLedger(folders);
            reading.rows = records::ledgerRows(ledger);
            // Row i is paired with radio i of the ledger; a row beyond the ledger's radios gets an
            // empty path, which keeps both vectors the same length.
            for (std::size_t i = 0; i < reading.rows.size(); ++i) {
                reading.reports.push_back(i < ledger.radios.size()
                                              ? reportOf(ledger.radios[i], reading.rows[i])
                                              : std::filesystem::path());
            }
            reading.summary = text(records::summaryLine(records::summarize(ledger)));
            for (const records::LedgerProblem& problem : ledger.problems) {
                reading.problems.push_back(text(records::describe(problem)));
            }
            return reading;
        },
        [this](const Outcome<Reading>& outcome) {
            // The reset brackets the whole swap, so views and the filter drop their old indexes
            // before rows_ changes.
            beginResetModel();
            if (outcome.value) {
                rows_ = outcome.value->rows;
                reports_ = outcome.value->reports;
                summary_ = outcome.value->summary;
                problems_ = outcome.value->problems;
            } else {
                rows_.clear();
                reports_.clear();
                // On failure the reason becomes the summary line and the table is emptied.
                summary_ = text(outcome.failure);
                problems_.clear();
            }
            endResetModel();
            // loading_ is cleared before loaded is emitted, so a handler of loaded may call
            // refresh again.
            loading_ = false;
            emit loaded();
        });
}

// Negative or out-of-range rows give an empty path.
std::filesystem::path FleetRecordsModel::reportPath(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < reports_.size()
               ? reports_[static_cast<std::size_t>(row)]
               : std::filesystem::path();
}

int FleetRecordsModel::rowCount(const QModelIndex& parent) const {
    // Flat table: any valid parent has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FleetRecordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column::columns;
}

QVariant FleetRecordsModel::data(const QModelIndex& index, int role) const {
    // The row check guards the vector access below.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const records::LedgerRow& row = rows_[static_cast<std::size_t>(index.row())];
    // The two custom roles answer for every column, before the column is looked at.
    if (role == stateRole) {
        return static_cast<int>(row.state);
    }
    if (role == emphasisRole) {
        return row.state == records::VerificationState::writtenNotVerified;
    }
    // Only the Kind cell of a restored radio has a tip, naming the backup when its name is known.
    if (role == Qt::ToolTipRole && index.column() == Column::lastWriteKind &&
        row.status.lastWriteKind == WriteKind::restore) {
        return row.restoredBackup.empty()
                   ? QStringLiteral("Restored from a backup")
                   : QStringLiteral("Restored from ") + text(row.restoredBackup);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case Column::serial:
            return text(row.serial);
        case Column::model:
            return text(row.model);
        case Column::firmware:
            return text(row.firmware);
        case Column::lastRead:
            return text(row.lastRead);
        case Column::lastWrite:
            return text(row.lastWrite);
        case Column::lastWriteKind:
            return text(row.lastWriteKind);
        case Column::verified:
            return text(row.verification);
        case Column::report:
            return text(row.report);
        default:
            return {};
    }
}

QVariant FleetRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The headers follow the order of Column; sections outside 0 to columns − 1 get no header.
    static const char* const headers[] = {"Serial",     "Model", "Firmware", "Last Read",
                                          "Last Write", "Kind",  "Verified", "Report"};
    return section >= 0 && section < Column::columns ? QString::fromLatin1(headers[section])
                                                     : QVariant();
}

FleetRecordsFilter::FleetRecordsFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void FleetRecordsFilter::setOnlyNotVerified(bool only) {
    // The filter is re-run only when the flag actually changes.
    if (only != onlyNotVerified_) {
        onlyNotVerified_ = only;
        invalidateFilter();
    }
}

bool FleetRecordsFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!onlyNotVerified_) {
        return true;
    }
    // Column 0 suffices, since the state role is served for every cell.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(FleetRecordsModel::stateRole).toInt() ==
           static_cast<int>(records::VerificationState::writtenNotVerified);
}

}  // namespace ferrolink
