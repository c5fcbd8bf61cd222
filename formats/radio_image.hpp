#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "formats/time_text.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"

namespace ferrolink {

/// The JSON plan file: the plan with the model it was made for and the time it was saved.
struct RadioImage {
    static constexpr std::int64_t currentFormatVersion = 2;

    std::int64_t formatVersion = currentFormatVersion;
    RadioModel model = RadioModel::zp5k;
    WallTime createdAt{};
    std::vector<Channel> channels;

    bool operator==(const RadioImage&) const = default;
};

/// A channel as the plan file stores it: its twelve fields under their own names. Throws
/// JSONEncodingError for a frequency that is not a finite number.
nlohmann::json channelJSON(const Channel& channel);

/// The plan file's text, written by norixJSON. Throws JSONEncodingError.
std::string encodeRadioImage(const RadioImage& image);

/// Reads a plan file's text; every key is required, integers must be whole numbers, texts of
/// modes, power levels and models must be known ones, and no two channels may share an id.
/// Throws PlanDecodingError.
RadioImage decodeRadioImage(std::string_view text);

}  // namespace ferrolink
