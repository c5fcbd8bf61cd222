#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "link/link_context.hpp"
#include "programming/pending_verification.hpp"

namespace ferrolink {

class WorkspaceFields;

/// A write the radio acknowledged, and where its record for a later verification was saved, or
/// why it could not be.
struct SavedWrite {
    NorixPendingVerification record;
    std::filesystem::path recordFile;
    std::string recordFailure;
};

/// Saves `record` as the command line saves it, so that the write can be verified later from
/// either. On the operation's thread; a failure to save is kept, not thrown: the write happened.
SavedWrite saveForVerification(NorixPendingVerification record, const std::string& port,
                               const LinkContext& context);

/// The outcome of an acknowledged write (Program or a restore) on `port`, applied: the write
/// awaits its verification, the table shows the plan it wrote, the status line says `status` and
/// the "Complete" panel `completeMessage`; a record that could not be saved is said in a notice.
void applyAcknowledgedWrite(WorkspaceFields& state, const SavedWrite& saved, const QString& port,
                            const QString& status, const QString& completeMessage);

}  // namespace ferrolink
