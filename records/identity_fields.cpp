/*
 * Picks, from a radio's printable identity, a firmware version and a serial number to display, and
 * builds the name a radio is shown by. The identity is cut at each " · " into pieces. The first
 * piece that passes isVersion becomes the firmware. Pieces equal to a profile's model name or to
 * one of its identity markers are skipped. Of the remaining pieces, one starting "SN" or "sn" that
 * holds a digit wins outright; otherwise the piece with the most digits wins.
 */
#include "records/identity_fields.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "model/radio_profile.hpp"

namespace ferrolink::records {

namespace {

constexpr std::string_view separator = " \u00B7 ";

// Pushes the text before each separator and then the remainder, so an identity without a separator
// gives one piece. An empty identity gives one empty piece, and two adjacent separators give an
// empty piece between them.
std::vector<std::string_view> piecesOf(std::string_view identity) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = identity.find(separator);
        pieces.push_back(identity.substr(0, at));
        if (at == std::string_view::npos) {
            return pieces;
        }
        identity.remove_prefix(at + separator.size());
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Up to three leading letters are dropped. The rest must start and end with a digit, hold a dot,
// and hold only digits and dots, with a digit before each dot. Reading piece[i - 1] at a dot stays
// in range because the front is a digit. "FW02.06.01" passes, "ABCD1.0" has four letters, and
// "V2..1" fails at its second dot.
bool isVersion(std::string_view piece) {
    constexpr std::size_t longestPrefix = 3;
    const std::size_t letters =
        std::find_if_not(piece.begin(), piece.end(), isLetter) - piece.begin();
    if (letters > longestPrefix) {
        return false;
    }
    piece.remove_prefix(letters);
    if (piece.empty() || !isDigit(piece.front()) || !isDigit(piece.back()) ||
        piece.find('.') == std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == '.' ? !isDigit(piece[i - 1]) : !isDigit(piece[i])) {
            return false;
        }
    }
    return true;
}

/// A model's name, or a code a radio names its model with in its identity.
bool isModelCode(std::string_view piece) {
    for (const RadioProfile* profile : radioProfiles) {
        const auto& markers = profile->identityMarkers;
        if (piece == rawValue(profile->model) ||
            std::find(markers.begin(), markers.end(), piece) != markers.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

IdentityFields identityFields(std::string_view identity) {
    IdentityFields fields;
    std::string_view serial;
    std::ptrdiff_t serialDigits = 0;
    // A piece named a serial number ("SN…") is taken whatever the others hold.
    constexpr std::ptrdiff_t namedSerial = std::numeric_limits<std::ptrdiff_t>::max();
    for (std::string_view piece : piecesOf(identity)) {
        // Once the firmware is set, a later version-like piece is treated as a serial candidate.
        if (fields.firmware.empty() && isVersion(piece)) {
            fields.firmware = std::string(piece);
            continue;
        }
        if (isModelCode(piece)) {
            continue;
        }
        const std::ptrdiff_t digits = std::count_if(piece.begin(), piece.end(), isDigit);
        if (serialDigits == namedSerial) {
            continue;
        }
        if (digits > 0 && (piece.starts_with("SN") || piece.starts_with("sn"))) {
            serial = piece;
            serialDigits = namedSerial;
        } else if (digits > serialDigits) {
            serial = piece;
            serialDigits = digits;
        }
    }
    fields.serial = serialDigits > 0 ? std::string(serial) : std::string(identity);
    return fields;
}

std::string shownRadio(std::string_view modelName, std::string_view identity) {
    const IdentityFields fields = identityFields(identity);
    std::string shown = std::string(modelName) + " " + fields.serial;
    if (!fields.firmware.empty()) {
        shown += ", firmware " + fields.firmware;
    }
    return shown;
}

}  // namespace ferrolink::records
