#pragma once

#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "link/live_read_result.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"
#include "model/radio_port.hpp"
#include "programming/pending_verification.hpp"

namespace ferrolink {

/// Every value the workspace holds and the window shows: the one list of the workspace's fields.
/// A field added here is shown by deriving it in content_state and reading it in the window.
struct WorkspaceValues {
    /// The 32-channel plan shown and edited in the channel table.
    std::vector<Channel> channels;
    /// The chosen cable: its device path, empty while none is chosen.
    QString autoPort;
    /// The radio type chosen in the main bar.
    std::optional<RadioModel> selectedRadioModel;
    /// The model of the radio that was read and backed up and may now be programmed.
    std::optional<RadioModel> autoReadyModel;
    /// The cable of the radio that was read and is ready; empty while none is.
    QString autoReadyPort;
    /// The serial devices offered as programming cables.
    std::vector<RadioPort> ports;
    /// Title of the notice alert.
    QString noticeTitle;
    /// Body of the notice alert.
    QString noticeMessage;
    /// The notice alert is shown.
    bool showingNotice = false;
    /// The notice reports a failure (a warning) rather than a success (information).
    bool noticeIsFailure = false;
    /// The read-failure panel is shown.
    bool showingReadFailure = false;
    /// What stopped the last read.
    QString readFailureMessage;
    /// The failure shown (the read-failure panel or the notice) is the cable's: it could not be
    /// opened or configured, so "Cable Check…" is offered with it.
    bool failureOffersCableCheck = false;
    /// The notice reports a write that stopped part-way: "Restore Backup" is offered with it, for
    /// this backup, the one taken before that write. Empty with any other notice.
    std::filesystem::path failureOffersRestore;
    /// The programming-complete panel is shown.
    bool showingProgramComplete = false;
    /// The text of that panel.
    QString programCompleteMessage;
    /// The model whose radio image the table's plan came from.
    std::optional<RadioModel> masterModel;
    /// A radio read is running.
    bool isLiveReading = false;
    /// A connection refresh (cable release) is running.
    bool isRefreshingConnection = false;
    /// The status of every operation: the one-line status of the main bar.
    QString liveReadStatus;
    /// The last completed read per model: the write takes its backup and identity from here.
    std::map<RadioModel, NorixLiveReadResult> liveResults;
    /// A write is running; also true while a write is being verified.
    bool isProgramming = false;
    /// The backup a running restore writes back into the radio (its image); empty while no
    /// restore runs. A restore is a write: `isProgramming` is set with it.
    std::filesystem::path restoringBackup;
    /// An acknowledged write awaiting its power-cycle verification.
    std::optional<NorixPendingVerification> pendingVerification;
    /// An acknowledged write the user moved past, which may still be verified.
    std::optional<NorixPendingVerification> optionalVerification;
    /// The saved record of the unverified write (pending or optional), from which the command
    /// line can verify it; empty when it could not be saved or there is none.
    std::filesystem::path unverifiedWriteRecord;
    /// The cable the unverified write was made on.
    QString unverifiedWritePort;
    /// Changes of the plan that can be undone, and undone changes that can be redone.
    int undoSteps = 0;
    int redoSteps = 0;
    /// The program report of the last write verified in this window; empty while there is none.
    std::filesystem::path lastVerifiedReport;
    /// The "Channel Announce" checkbox.
    bool channelAnnounceEnabled = false;
    /// Phase of the running radio operation ("Connecting", "Reading", "Preparing", "Writing",
    /// "Closing"), empty when none runs.
    QString progressPhase;
    /// Blocks done of `progressTotal` in the running operation.
    int progressDone = 0;
    /// Blocks the running operation moves; 0 when none runs.
    int progressTotal = 0;

    bool operator==(const WorkspaceValues&) const = default;
};

}  // namespace ferrolink
