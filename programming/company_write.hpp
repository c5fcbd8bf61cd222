#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/channel.hpp"
#include "programming/pending_verification.hpp"

namespace ferrolink::NorixSerialReader {

/// Writes the company configuration into the radio that `before` read, on `port`: the company
/// master of its model with the company 16-channel standard applied to the master's channels,
/// the Channel Announce setting `channelAnnounce` and the programming time of the context's
/// clock; a ZP5Ki target also takes the captured write baseline's bytes in the ranges a ZP5Ki
/// cannot be read in. The radio must still report `before.radioIdentity`. Returns the write
/// awaiting its power-cycle verification, with the physical slot order of the target.
///
/// Before the port is opened, checks that the write's records can be saved (checkRoomForRecords).
/// Throws what loading the master and baseline, building the target, that check and the block
/// writing throw (NorixSerialError, RCDError, file errors). Blocks already written stay written.
NorixPendingVerification writeCompanyConfiguration(const std::string& port,
                                                   const NorixLiveReadResult& before,
                                                   ChannelAnnounceMode channelAnnounce,
                                                   const LinkContext& context);

/// The write both the company write and a restore end in: checks that the write's records can be
/// saved (checkRoomForRecords), then writes the finished `target` into the radio that `before`
/// read with the block writing of its model, the radio still reporting `before.radioIdentity`.
/// Returns the write awaiting its power-cycle verification, with `channels` and the physical
/// slot order of the target. Throws what the check and the block writing throw.
NorixPendingVerification writeTarget(const std::string& port, const NorixLiveReadResult& before,
                                     Bytes target, std::vector<Channel> channels,
                                     const LinkContext& context);

/// A write that passed its power-cycle verification.
struct VerifiedWrite {
    /// The read-back, stored as a backup of its own.
    NorixLiveReadResult after;
    /// The channels decoded from the read-back.
    std::vector<Channel> channels;
    /// The program report.
    std::filesystem::path report;

    bool operator==(const VerifiedWrite&) const = default;
};

/// Reads the power-cycled radio on `port` back (with its own backup), checks that it is the radio
/// that was written (its identity), then its channels, the written configuration bytes and the
/// slot order against `pending`, and saves the program report (a restore's report when `pending`
/// is a restore). Throws the read's errors,
/// NorixSerialError::differentRadio naming both identities, NorixSerialError::readBackMismatch
/// with the first messages of the first check that failed, or the report's file errors.
VerifiedWrite verifyCompanyWrite(const std::string& port, const NorixPendingVerification& pending,
                                 const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
