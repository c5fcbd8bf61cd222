#pragma once

#include <exception>
#include <filesystem>
#include <memory>

#include "programming/restore_write.hpp"
#include "workspace/window_commands.hpp"
#include "workspace/workspace_values.hpp"

namespace ferrolink {

// When the window offers a restore of a radio from its backup, and what it asks first.

/// "Restore Backup…" could run now: a radio type (whose backups are offered) and a cable are
/// chosen, nothing runs or is shown over the window and no write awaits verification, as for
/// Program. No read is needed first: the restore reads the radio itself.
bool canRestore(const WorkspaceValues& values);

/// Whether `error` stopped a write part-way through its blocks, so that the radio may hold part
/// of two images; only then is the backup taken before it offered for a restore.
bool stoppedPartWay(std::exception_ptr error);

/// The backup the notice offers to restore with "Restore Backup": the one taken before the write
/// whose stop it reports, while a restore could run; empty otherwise.
std::filesystem::path restoreOffered(const WorkspaceValues& values);

/// A backup checked whole and ready to be written back, with the question that confirms it.
struct RestoreRequest {
    std::shared_ptr<const NorixSerialReader::RestorePlan> plan;
    RadioQuestion question;
};

/// The question before restoring `backup` on the chosen cable, "Cancel" its default: it names the
/// radio, the backup and when it was taken, and, when the radio's last write in this window has
/// not been verified, that the restore replaces it.
RadioQuestion restoreQuestion(const WorkspaceValues& values,
                              const NorixSerialReader::RadioBackup& backup);

}  // namespace ferrolink
