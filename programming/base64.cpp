/*
 * Decodes Base64 using a 256-entry table built at compile time. The table maps each alphabet
 * character to its 6-bit value and every other byte to invalid. Decoding shifts in six bits per
 * character and emits a byte whenever eight or more bits are held.
 */
#include "programming/base64.hpp"

#include <array>

namespace ferrolink {

namespace {

constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> decodingTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(invalid);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr auto table = decodingTable();

}  // namespace

std::optional<Bytes> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // Only the last two '=' count as padding. A third '=' stays in the loop, where the table marks
    // it invalid.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    // Empty text skips the loop and gives empty bytes.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const std::uint8_t value = table[static_cast<unsigned char>(text[i])];
        if (value == invalid) {
            return std::nullopt;
        }
        // Only the low bitCount + 8 bits are ever read, so bits shifted out of the 32-bit word are
        // never needed.
        bits = (bits << 6) | value;
        bitCount += 6;
        // Four characters give 24 bits and three bytes. "TQ==" decodes two characters, 12 bits,
        // giving one byte with 4 bits left over and dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    return out;
}

}  // namespace ferrolink
