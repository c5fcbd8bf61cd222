/*
 * Reads an identity reply from the radio in three ways. It cuts display text from the
 * zero-separated pieces, takes the data bytes of the command packet (hashed with SHA-256 for a
 * digest), and finds a model by searching the raw bytes for each profile's identity markers.
 */
#include "link/identity.hpp"

#include <algorithm>
#include <string_view>

#include "formats/digest.hpp"
#include "model/radio_profile.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

constexpr std::size_t shortestPiece = 5;
constexpr std::string_view separator = " \u00B7 ";

bool isIdentityCharacter(std::uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || byte == '.' || byte == '-' || byte == '_';
}

bool contains(const Bytes& frame, std::string_view text) {
    return std::search(frame.begin(), frame.end(), text.begin(), text.end(),
                       [](std::uint8_t byte, char c) {
                           return byte == static_cast<std::uint8_t>(c);
                       }) != frame.end();
}

}  // namespace

std::string printableIdentity(const Bytes& frame) {
    std::string result;
    bool first = true;
    auto pieceStart = frame.begin();
    while (pieceStart != frame.end()) {
        const auto pieceEnd = std::find(pieceStart, frame.end(), std::uint8_t{0});
        const auto length = static_cast<std::size_t>(pieceEnd - pieceStart);
        // Pieces under five bytes, including the empty ones between consecutive zeros, are dropped
        // without a separator: "RADIO1\0ab\0v1.02" gives "RADIO1 · v1.02".
        if (length >= shortestPiece) {
            std::string piece;
            const bool ascii =
                std::all_of(pieceStart, pieceEnd, [](std::uint8_t b) { return b <= 0x7F; });
            bool kept = true;
            // A non-ASCII piece is kept with `piece` empty, so it adds a separator and nothing
            // else; an ASCII piece holding any other character, such as a space, is dropped whole.
            if (ascii) {
                kept = std::all_of(pieceStart, pieceEnd, isIdentityCharacter);
                piece.assign(pieceStart, pieceEnd);
            }
            if (kept) {
                if (!first) {
                    result += separator;
                }
                result += piece;
                first = false;
            }
        }
        // Steps past the zero, or stops at the end when the last piece has none.
        pieceStart = pieceEnd == frame.end() ? pieceEnd : pieceEnd + 1;
    }
    return result;
}

Bytes identityReplyData(const Bytes& frame) {
    constexpr std::size_t dataStart = 17;
    if (frame.size() <= dataStart) {
        return {};
    }
    // The length field sits at bytes 15-16, little-endian. A 40-byte frame that claims 30 bytes
    // gives end = min(40, 47) = 40, so 23 bytes come back.
    const std::size_t length = frame[15] | static_cast<std::size_t>(frame[16]) << 8;
    const std::size_t end = std::min(frame.size(), dataStart + length);
    return Bytes(frame.begin() + dataStart, frame.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string identityDigest(const Bytes& frame) {
    return sha256Hex(identityReplyData(frame));
}

std::optional<RadioModel> detectedModel(const Bytes& frame) {
    // Profiles are tried in radioProfiles order and the first marker found wins, so that order
    // decides a reply holding markers of two profiles.
    for (const RadioProfile* profile : radioProfiles) {
        for (const std::string_view marker : profile->identityMarkers) {
            if (contains(frame, marker)) {
                return profile->model;
            }
        }
    }
    return std::nullopt;
}

}  // namespace ferrolink::NorixSerialReader
