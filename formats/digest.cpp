/*
 * Computes SHA-256 through OpenSSL's one-shot EVP_Digest and formats it with lowerHex, which
 * isSha256Hex mirrors by accepting only 64 lower-case digits.
 */
#include "formats/digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace ferrolink {

std::string sha256Hex(const Bytes& data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest reports the digest length, 32 for SHA-256, and that length, not the array size,
    // bounds the hex output.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return lowerHex(digest.data(), length);
}

std::string lowerHex(const unsigned char* bytes, std::size_t count) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first: 0xA5 becomes "a5".
        text.push_back(hex[bytes[i] >> 4]);
        text.push_back(hex[bytes[i] & 0x0F]);
    }
    return text;
}

bool isSha256Hex(std::string_view text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace ferrolink
