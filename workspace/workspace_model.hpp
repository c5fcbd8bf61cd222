#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "model/channel.hpp"
#include "model/radio_model.hpp"
#include "workspace/content_state.hpp"
#include "workspace/picker_entries.hpp"
#include "workspace/workspace_environment.hpp"
#include "workspace/workspace_values.hpp"

namespace ferrolink {

class CableCheckModel;
class FleetRecordsModel;
class RestoreChoicesModel;
struct RestoreRequest;

/// The one long-lived object of the program: every value the window shows and every value the
/// read, program and verify workflows hand to each other (`values()`), and every operation the
/// window calls. Values are read and written on the interface thread; an operation, or the
/// outcome of one, changes them all at once and then emits `changed()` once, so nothing in
/// between is ever shown. Radio work runs on one background thread at a time, and its outcome is
/// applied back on the interface thread. The busy flags are the only guard: every radio operation
/// returns at once while one of them is set.
class WorkspaceModel : public QObject {
    Q_OBJECT

public:
    /// Sets every field to its initial value and lists the cables once.
    explicit WorkspaceModel(WorkspaceEnvironment environment, QObject* parent = nullptr);
    ~WorkspaceModel() override;

    /// Every field.
    const WorkspaceValues& values() const;
    /// The plan, which the channel table binds to: `values().channels`.
    const std::vector<Channel>& channels() const;
    /// The program's version, from the build's project version.
    static QString version();

    // What the window's controls change directly.
    /// Replaces the plan in the table; the change can be undone.
    void setChannels(std::vector<Channel> channels);
    /// Replaces one channel of the plan (an edit in the table); `index` counts from 0. The change
    /// can be undone.
    void setChannel(std::size_t index, const Channel& channel);
    /// Undoes the last change of the plan (a cell, the company standard, an opened plan), or
    /// does again the last one undone; nothing while a radio operation runs. A radio's plan
    /// replacing the table's (a read, a write, a verification) starts the history anew; a save
    /// keeps it.
    void undoPlanChange();
    void redoPlanChange();
    void setAutoPort(const QString& path);
    void setChannelAnnounceEnabled(bool enabled);
    /// The notice's "OK" sets it to false.
    void setShowingNotice(bool showing);

    // Cables and connection.
    void refreshPorts();
    /// The entries of the cable picker, each listed cable with its stable name
    /// ("/dev/serial/by-id/…") where the system shows one.
    std::vector<CableEntry> cableEntries() const;
    /// The radio type picker: chooses `model` and resets what the previous model left. Refused
    /// while a radio is being read or written or a write awaits verification.
    void chooseRadioModel(std::optional<RadioModel> model);
    /// Resets the ready state for the model just chosen.
    void selectedRadioTypeChanged();
    void refreshConnection();
    void show(const QString& title, const QString& message);

    // Read, program and verify.
    void readAttachedRadio(const QString& port);
    void programAttachedCompanyDefault(const QString& port);
    void verifyPending(const QString& port);
    void verifyOptional(const QString& port);
    /// "Verify Last Write (Optional)": the pending write if there is one, else the optional one.
    void verifyLastWrite(const QString& port);
    void acknowledgeProgramComplete();
    void continueToNextRadio();
    /// The result panel's "OK": closes a read failure, or moves past a completed write.
    void acknowledgeResult();

    /// The window is being closed: what it must do (`closeDecision()` of the values). A refusal
    /// has been shown as a notice already.
    CloseDecision requestClose();

    // Restore.
    /// "Restore Backup…": a new table of the backups of the chosen radio type in the backup
    /// folder and its cable subfolders, newest first, not read yet; the caller owns it. None
    /// without a chosen type.
    RestoreChoicesModel* makeRestoreChoices() const;
    /// Loads and checks the backup `backup` belongs to (its image or its manifest) and what
    /// restoring it writes, with the question that confirms the restore on the chosen cable.
    /// Nothing touches a cable. A backup that is not whole and unchanged is refused with a
    /// notice saying why; nothing comes back then.
    std::optional<RestoreRequest> prepareRestore(const std::filesystem::path& backup);
    /// Restores the radio on `port` from the backup of `request`, as Program writes: reads it
    /// (with a backup of its own), refuses a radio other than the backup's before anything is
    /// written, writes the backup's bytes and saves the write for the same verification, with
    /// the "Complete" panel. A write stopped part-way offers the same backup again.
    void restoreBackup(const QString& port, const RestoreRequest& request);

    // The plan.
    QStringList validationIssues() const;
    void applyCompanyStandard();
    void saveWorkspace();
    void openWorkspace();
    void exportCSV();

    // Fleet records.
    /// A new table of the fleet ledger of the backup folder and its cable subfolders, not read
    /// yet; the caller owns it.
    FleetRecordsModel* makeFleetRecords() const;

    // Cable check.
    /// The cable doctor's checks of the chosen cable, not run yet; the radio on it is asked too
    /// by each run that starts while no radio operation runs. The caller owns it. None without a
    /// chosen cable, or where the environment has nothing to check.
    CableCheckModel* makeCableCheck() const;

    // Radio sheets.
    /// "Save Radio Sheet…": asks where to save the PDF radio sheet of the verified write whose
    /// program report is `report`, saves it and says so in a notice, or says why it could not.
    void saveRadioSheet(const std::filesystem::path& report);
    /// The same for the last write verified in this window; nothing when there is none.
    void saveLastRadioSheet();

signals:
    /// After an operation or an outcome changed any field: once for all it changed.
    void changed();
    /// After the plan changed, just before `changed()`.
    void channelsChanged();
    /// After the progress fields changed; `changed()` does not follow.
    void progressChanged();
    /// A radio operation or cable release has applied its outcome and cleared its busy flag.
    void operationFinished();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ferrolink
