#include "programming/write_baselines.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"
#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/base64.hpp"
#include "programming/raw_inflate.hpp"
#include "programming/resource_digests.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

/// No valid resource comes near this size; reading stops there.
constexpr std::size_t resourceSizeLimit = 4 * radioImageSize;

std::optional<Bytes> readResource(const ResourceLocation& resources, std::string_view name,
                                  std::string_view extension) {
    const auto path = resources.find(name, extension);
    if (!path) {
        return std::nullopt;
    }
    try {
        return readFileBytes(*path, resourceSizeLimit);
    } catch (const std::filesystem::filesystem_error&) {
        // Missing, unreadable, not a regular file or far too large: not the resource.
        return std::nullopt;
    }
}

bool isTextSpace(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
           byte == '\f';
}

/// The ZP5K master's text form: Base64 of a raw DEFLATE stream, blanks and line ends allowed
/// only at both ends.
std::optional<Bytes> decodeStoredMaster(const Bytes& text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isTextSpace(text[first])) {
        ++first;
    }
    while (end > first && isTextSpace(text[end - 1])) {
        --end;
    }
    const auto deflated = decodeBase64(
        std::string_view(reinterpret_cast<const char*>(text.data()) + first, end - first));
    if (!deflated) {
        return std::nullopt;
    }
    return inflateRaw(*deflated, radioImageSize);
}

Bytes verified(const std::optional<Bytes>& image, std::string_view digest) {
    if (!image || image->size() != radioImageSize || sha256Hex(*image) != digest) {
        throw NorixSerialError::missingWriteBaseline();
    }
    return *image;
}

}  // namespace

Bytes loadKiWriteBaseline(const ResourceLocation& resources) {
    return verified(
        readResource(resources, ResourceName::kiWriteBaseline, ResourceName::rawExtension),
        ResourceDigests::kiWriteBaseline);
}

Bytes loadCompanyMaster(RadioModel model, const ResourceLocation& resources) {
    Bytes image;
    if (model == RadioModel::zp5ki) {
        image = verified(
            readResource(resources, ResourceName::kiCompanyMaster, ResourceName::rawExtension),
            ResourceDigests::kiCompanyMaster);
    } else {
        const auto text =
            readResource(resources, ResourceName::zp5kCompanyMaster, ResourceName::base64Extension);
        image = verified(text ? decodeStoredMaster(*text) : std::nullopt,
                         ResourceDigests::zp5kCompanyMaster);
    }
    RCDDocument check(image, model);
    return image;
}

}  // namespace ferrolink::NorixSerialReader
