#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace ferrolink {

class FleetRecordsFilter;
class FleetRecordsModel;
class WorkspaceModel;

/// "Fleet Records": the fleet ledger of the backup folder as a read-only table, one row per
/// radio, sortable by any column, with the summary line above it, "Not verified only" to show
/// just the radios written and not verified, and the damaged files below it when there are any.
/// Everything it shows comes from the FleetRecordsModel it is given.
class FleetRecordsWindow : public QDialog {
    Q_OBJECT
public:
    /// Shows `model` (which it takes as its child) and reads the folder.
    explicit FleetRecordsWindow(FleetRecordsModel* model, QWidget* parent = nullptr);

    FleetRecordsModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    QLabel& summary() const { return *summary_; }
    QCheckBox& notVerifiedOnly() const { return *notVerifiedOnly_; }
    QPushButton& refreshButton() const { return *refresh_; }
    QPlainTextEdit& damagedFiles() const { return *damaged_; }

private:
    void render();

    FleetRecordsModel* model_;
    FleetRecordsFilter* filter_;
    QLabel* summary_;
    QCheckBox* notVerifiedOnly_;
    QPushButton* refresh_;
    QTableView* table_;
    QLabel* damagedTitle_;
    QPlainTextEdit* damaged_;
};

/// Opens a Fleet Records window over `parent` for the workspace's backup folder; it is deleted
/// when closed.
FleetRecordsWindow* openFleetRecords(const WorkspaceModel& workspace, QWidget* parent);

}  // namespace ferrolink
