#pragma once

#include <string_view>

#include "formats/byte_buffer.hpp"
#include "model/radio_profile.hpp"
#include "programming/resource_location.hpp"

namespace ferrolink::NorixSerialReader {

/// Resource name and extension of the captured ZP5Ki write baseline. The company masters are
/// named by their model's profile.
namespace ResourceName {
inline constexpr std::string_view kiWriteBaseline = "zp5ki-windows-write-image";
inline constexpr std::string_view rawExtension = "norixraw";
}  // namespace ResourceName

/// The captured ZP5Ki write baseline: 130,000 bytes whose SHA-256 is the compiled-in digest.
/// Throws NorixSerialError::missingWriteBaseline when the file is missing, unreadable, of another
/// size or another digest.
Bytes loadKiWriteBaseline(const ResourceLocation& resources = ResourceLocation::application());

/// The company master image of `model` (the resource its profile names, stored as the profile
/// says), checked against its compiled-in digest and decoded once as a check. Throws
/// NorixSerialError::missingWriteBaseline, RCDError::invalidContainer or
/// RCDError::missingChannels.
Bytes loadCompanyMaster(RadioModel model,
                        const ResourceLocation& resources = ResourceLocation::application());

}  // namespace ferrolink::NorixSerialReader
