#pragma once

#include <filesystem>
#include <string>

#include "formats/byte_buffer.hpp"
#include "formats/radio_identity.hpp"
#include "model/radio_model.hpp"

namespace ferrolink {

/// The result of a radio read: the image, where its backup pair was written, and the identity.
struct NorixLiveReadResult {
    RadioModel model = RadioModel::zp5k;
    Bytes rawData;
    std::filesystem::path backupURL;
    std::filesystem::path manifestURL;
    std::string radioIdentity;
    int blockCount = 0;
    /// The SHA-256 of the identity reply's own bytes; empty when the read came from a record
    /// written before records held it.
    std::string identityDigest;

    /// The radio this read names, for sameRadio.
    RadioIdentity identity() const { return {radioIdentity, identityDigest}; }

    bool operator==(const NorixLiveReadResult&) const = default;
};

}  // namespace ferrolink
