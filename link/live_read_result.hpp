#pragma once

#include <filesystem>
#include <string>

#include "formats/byte_buffer.hpp"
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

    bool operator==(const NorixLiveReadResult&) const = default;
};

}  // namespace ferrolink
