#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "formats/rcd_document.hpp"
#include "model/channel.hpp"

namespace ferrolink {

/// Conversions between the channel records of a radio image and the 32-channel plan.
namespace RCDCodec {

/// Offset and size of the Channel Announce setting in an image.
inline constexpr std::size_t channelAnnounceOffset = 1266;
inline constexpr std::array<std::uint8_t, 5> channelAnnounceOn{0xF4, 0xFF, 0xEE, 0xFF, 0x01};
inline constexpr std::array<std::uint8_t, 5> channelAnnounceOff{0xFF, 0xFF, 0xFF, 0xFF, 0x00};

/// Every recognised channel record of `image`, keyed by slot key; the record found last in image
/// order wins. Never fails.
std::map<std::string, RCDRecord> scanRecords(const Bytes& image);

/// The 32 channels of a document ordered by id 1 to 32; a slot without a record is blank.
std::vector<Channel> channels(const RCDDocument& document);

/// The same for records however many were found (scanRecords).
std::vector<Channel> channels(const std::map<std::string, RCDRecord>& records);

/// A copy of `templateImage` with the plan's names, frequencies and (analog slots only) tones
/// written into its records. Throws RCDError::missingChannels when the template does not hold
/// 32 records, RCDError::invalidFrequency for a frequency outside 400-500 MHz or not finite.
Bytes encodeRawRadioImage(const Bytes& templateImage, const std::vector<Channel>& channels);

/// The 32 slot keys in the order their records lie in `image`. Throws RCDError::missingChannels.
std::vector<std::string> physicalChannelLayout(const Bytes& image);

/// The slot keys of `records` in the order they lie in their image, however many there are.
std::vector<std::string> physicalChannelLayout(const std::map<std::string, RCDRecord>& records);

/// Differences of `actual` from `expected`, one text per expected channel that differs.
std::vector<std::string> channelVerificationIssues(const std::vector<Channel>& expected,
                                                   const std::vector<Channel>& actual);

/// MHz to whole hertz; throws RCDError::invalidFrequency(key) unless the value times 1,000,000 is
/// finite and within 400,000,000-500,000,000 before rounding.
std::uint32_t frequencyHz(double mhz, const std::string& key);

/// Tone text to tone code: "DCS 023", "67.0 Hz", "Raw 0x1234"; anything unreadable (such as
/// "None") gives `fallback`.
std::uint16_t toneValue(std::string_view text, std::uint16_t fallback);

/// Tone code to tone text: "67.0 Hz", "DCS 023" or "Raw 0x%04X".
std::string toneText(std::uint16_t code);

}  // namespace RCDCodec

}  // namespace ferrolink
