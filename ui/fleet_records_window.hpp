#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <functional>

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
    /// What "Save Radio Sheet…" does with the program report of the chosen radio.
    using SaveRadioSheet = std::function<void(const std::filesystem::path& report)>;

    /// Shows `model` (which it takes as its child) and reads the folder. "Save Radio Sheet…"
    /// shows only with `saveRadioSheet`.
    explicit FleetRecordsWindow(FleetRecordsModel* model, QWidget* parent = nullptr,
                                SaveRadioSheet saveRadioSheet = {});

    FleetRecordsModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    QLabel& summary() const { return *summary_; }
    QCheckBox& notVerifiedOnly() const { return *notVerifiedOnly_; }
    QPushButton& refreshButton() const { return *refresh_; }
    /// Enabled while the chosen radio has a verified write.
    QPushButton& saveRadioSheetButton() const { return *saveRadioSheet_; }
    QPlainTextEdit& damagedFiles() const { return *damaged_; }

private:
    void render();
    /// The program report of the chosen radio's verification; empty when there is none.
    std::filesystem::path chosenReport() const;

    FleetRecordsModel* model_;
    FleetRecordsFilter* filter_;
    QLabel* summary_;
    QCheckBox* notVerifiedOnly_;
    QPushButton* refresh_;
    QPushButton* saveRadioSheet_;
    SaveRadioSheet saveRadioSheetAction_;
    QTableView* table_;
    QLabel* damagedTitle_;
    QPlainTextEdit* damaged_;
};

/// Opens a Fleet Records window over `parent` for the workspace's backup folder; it is deleted
/// when closed.
FleetRecordsWindow* openFleetRecords(WorkspaceModel& workspace, QWidget* parent);

}  // namespace ferrolink
