#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "link/live_read_result.hpp"
#include "model/channel.hpp"
#include "model/write_kind.hpp"

namespace ferrolink {

/// An acknowledged write waiting for the power-cycle read-back that verifies it.
struct NorixPendingVerification {
    /// The read that preceded the write: model, identity and backup of the radio.
    NorixLiveReadResult before;
    /// The complete 130,000-byte image that was written.
    Bytes target;
    /// The plan the radio must show after the power cycle.
    std::vector<Channel> channels;
    int acknowledgedBlocks = 0;
    /// Slot keys of `target` in physical record order; without it the slot order is not checked.
    std::optional<std::vector<std::string>> expectedPhysicalLayout;
    /// The backup image a restore wrote back; empty for the company write.
    std::filesystem::path restoredBackup = {};

    WriteKind writeKind() const {
        return restoredBackup.empty() ? WriteKind::program : WriteKind::restore;
    }

    bool operator==(const NorixPendingVerification&) const = default;
};

}  // namespace ferrolink
