#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/channel.hpp"
#include "programming/pending_verification.hpp"
#include "programming/radio_backup.hpp"

namespace ferrolink::NorixSerialReader {

/// A restore made ready before any cable is opened: the backup and what writing it sends.
struct RestorePlan {
    RadioBackup backup;
    /// The 130,000 bytes written: the backup's own image, its programming timestamp included.
    /// A model whose reads leave ranges unread (the ZP5Ki's four gaps, which its backups hold as
    /// 0xFF) gets the captured write baseline's bytes there, as the company write writes them.
    Bytes target;
    /// The backup's channels, which the radio must show again after the power cycle.
    std::vector<Channel> channels;

    bool operator==(const RestorePlan&) const = default;
};

/// Loads and checks the backup `backupFile` belongs to (loadRadioBackup) and builds what a
/// restore writes. Throws the backup's errors, or NorixSerialError::missingWriteBaseline.
RestorePlan planRestore(const std::filesystem::path& backupFile);

/// Reads the radio on `port` before a restore, as every write is preceded: its backup, its
/// identity and model (the backup's). Its image is not required to decode: a radio a stopped
/// write left holding part of two images is what a restore is for.
NorixLiveReadResult readBeforeRestore(const std::string& port, const RestorePlan& plan,
                                      const LinkContext& context);

/// Writes `plan` back into the radio that `before` has just read on `port` (readBeforeRestore). The
/// radio must be the one the backup was taken from (sameRadio): another radio is refused with
/// NorixSerialError::otherRadioThanBackup naming both, before anything is written. Then the write
/// is the company write's (writeTarget): the same room check, preparation, block writing,
/// acknowledgements and failures. Returns the write awaiting its power-cycle verification, marked
/// as a restore of the backup.
NorixPendingVerification writeRestore(const std::string& port, const NorixLiveReadResult& before,
                                      const RestorePlan& plan, const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
