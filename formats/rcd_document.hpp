#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formats/byte_buffer.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"

namespace ferrolink {

/// A complete radio image of either model.
inline constexpr std::size_t radioImageSize = 130'000;

/// One recognised 48-byte channel record of an image.
struct RCDRecord {
    std::string key;
    std::int64_t nameOffset = 0;
    std::string name;
    std::uint32_t rxHz = 0;
    std::uint32_t txHz = 0;
    std::uint16_t rxTone = 0;
    std::uint16_t txTone = 0;
    ChannelMode mode = ChannelMode::digital;

    bool operator==(const RCDRecord&) const = default;
};

/// An accepted image with its 32 records: the one way an image is decoded.
struct RCDDocument {
    std::string url;
    RadioModel model = RadioModel::zp5k;
    Bytes data;
    std::map<std::string, RCDRecord> records;

    RCDDocument() = default;
    /// Accepts an image of at least 65 bytes holding "RCDB" somewhere and exactly 32 records;
    /// throws RCDError::invalidContainer or RCDError::missingChannels otherwise.
    RCDDocument(Bytes liveImage, RadioModel model);

    bool operator==(const RCDDocument&) const = default;
};

}  // namespace ferrolink
