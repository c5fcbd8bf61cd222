#pragma once

#include <string_view>

#include "formats/byte_buffer.hpp"
#include "model/radio_model.hpp"
#include "programming/resource_location.hpp"

namespace ferrolink::NorixSerialReader {

/// Resource names and extensions of the three baseline images.
namespace ResourceName {
inline constexpr std::string_view kiWriteBaseline = "zp5ki-windows-write-image";
inline constexpr std::string_view kiCompanyMaster = "company-zp5ki-master";
inline constexpr std::string_view rawExtension = "norixraw";
inline constexpr std::string_view zp5kCompanyMaster = "company-zp5k-master.zlib";
inline constexpr std::string_view base64Extension = "b64";
}  // namespace ResourceName

/// The captured ZP5Ki write baseline: 130,000 bytes whose SHA-256 is the compiled-in digest.
/// Throws NorixSerialError::missingWriteBaseline when the file is missing, unreadable, of another
/// size or another digest.
Bytes loadKiWriteBaseline(const ResourceLocation& resources = ResourceLocation::application());

/// The company master image of `model`, checked against its compiled-in digest and decoded once
/// as a check. The ZP5K master is stored as one line of Base64 of a raw DEFLATE stream. Throws
/// NorixSerialError::missingWriteBaseline, RCDError::invalidContainer or
/// RCDError::missingChannels.
Bytes loadCompanyMaster(RadioModel model,
                        const ResourceLocation& resources = ResourceLocation::application());

}  // namespace ferrolink::NorixSerialReader
