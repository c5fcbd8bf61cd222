#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

#include "records/ledger_rows.hpp"

namespace ferrolink {

class BackgroundWork;

/// The fleet ledger of the record folders as a read-only table: one row per radio with the texts
/// the command line's table shows (serial, model, firmware, last read, last write and its kind,
/// verified, report), the summary line and the damaged files. The folders are read on a background
/// thread; the rows are replaced on the interface thread when the reading is done.
class FleetRecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        serial,
        model,
        firmware,
        lastRead,
        lastWrite,
        /// "program" or "restore"; a restore's tip names the backup it wrote back.
        lastWriteKind,
        verified,
        report,
        columns
    };
    /// Data role of every cell: the radio's records::VerificationState, as an int.
    static constexpr int stateRole = Qt::UserRole + 1;
    /// Data role of every cell: true for a radio written and not verified, whose row stands out.
    static constexpr int emphasisRole = Qt::UserRole + 2;

    explicit FleetRecordsModel(std::vector<std::filesystem::path> folders,
                               QObject* parent = nullptr);
    ~FleetRecordsModel() override;

    /// Reads the folders again; returns at once while a reading is under way.
    void refresh();
    bool isLoading() const { return loading_; }
    /// "Refresh" may be pressed: no reading is under way.
    bool canRefresh() const { return !loading_; }
    /// "48 radios: 45 verified, …; 0 damaged files"; "Reading the records…" while the first
    /// reading runs; that no radio has been read yet while the record folder does not exist; the
    /// reason when the folder could not be read.
    QString summaryLine() const { return summary_; }
    /// One line per damaged file.
    QStringList problems() const { return problems_; }
    const std::vector<records::LedgerRow>& rows() const { return rows_; }
    /// The program report of the verification the row shows; empty for a radio not verified.
    std::filesystem::path reportPath(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    /// A reading has been applied (or has failed): rows, summary and problems are new.
    void loaded();

private:
    std::vector<std::filesystem::path> folders_;
    std::unique_ptr<BackgroundWork> work_;
    bool loading_ = false;
    std::vector<records::LedgerRow> rows_;
    std::vector<std::filesystem::path> reports_;
    QString summary_;
    QStringList problems_;
};

/// The rows of a FleetRecordsModel the window shows, sortable by any column; with
/// onlyNotVerified, the radios written and not verified alone.
class FleetRecordsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FleetRecordsFilter(QObject* parent = nullptr);

    bool onlyNotVerified() const { return onlyNotVerified_; }
    void setOnlyNotVerified(bool only);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool onlyNotVerified_ = false;
};

}  // namespace ferrolink
