#include "programming/write_baselines.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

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

/// The compiled-in digest of each company master, by resource name; none for a name not listed.
std::string_view masterDigest(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> digests{{
        {zp5kiProfile.companyMaster.name, ResourceDigests::kiCompanyMaster},
        {zp5kProfile.companyMaster.name, ResourceDigests::zp5kCompanyMaster},
    }};
    for (const auto& [resource, digest] : digests) {
        if (resource == name) {
            return digest;
        }
    }
    return {};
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
    const ImageResource& master = radioProfile(model).companyMaster;
    auto stored = readResource(resources, master.name, master.extension);
    if (stored && master.storage == ImageStorage::base64RawDeflate) {
        stored = decodeStoredMaster(*stored);
    }
    Bytes image = verified(stored, masterDigest(master.name));
    RCDDocument check(image, model);
    return image;
}

}  // namespace ferrolink::NorixSerialReader
