#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ferrolink_version.hpp"
#include "formats/byte_buffer.hpp"
#include "formats/radio_identity.hpp"
#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// The version recorded in every backup manifest.
inline constexpr const char* backupManifestVersion = ferrolinkVersion;

/// Stores a read image in the context's backup folder (created with its intermediates) as
/// "<model>-<yyyyMMdd-HHmmss>.norixraw" (the image bytes) and ".json" (the manifest: twelve keys,
/// sorted, with the image's SHA-256 and the identity's digest), both durable and read-only. Neither
/// file ever replaces an existing one: a second read in the same second fails without touching the
/// first backup. Throws std::filesystem::filesystem_error with the platform's text and the path, or
/// JSONEncodingError when a text of the manifest is not valid UTF-8.
NorixLiveReadResult saveBackup(const Bytes& raw, const RadioIdentity& identity,
                               const std::string& port, const std::vector<std::uint32_t>& addresses,
                               RadioModel model, const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
