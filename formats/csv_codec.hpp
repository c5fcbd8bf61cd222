#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/channel.hpp"

namespace ferrolink {

/// The CSV plan file: a header line and one line of twelve fields per channel.
namespace CSVCodec {

inline constexpr std::string_view header =
    "channel,name,rx_mhz,tx_mhz,mode,rx_tone,tx_tone,color_code,time_slot,contact,power,scan";

/// The plan as CSV text, every line ended by a line feed. Never fails.
std::string encode(const std::vector<Channel>& channels);

/// The normalised 32-channel plan of a CSV text; throws CSVError::malformed with the row of the
/// first bad line, or of the second line that repeats an id.
std::vector<Channel> decode(std::string_view text);

/// The fields of one line: commas separate them outside double quotes, and a doubled double quote
/// inside quotes stands for one.
std::vector<std::string> parseRow(std::string_view line);

}  // namespace CSVCodec

}  // namespace ferrolink
