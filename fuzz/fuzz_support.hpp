#pragma once

// Pieces shared by the fuzz targets and the seed maker: reading a fuzzer's input as a script of
// values, stopping a run with the name of the property that broke, and Base64 encoding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/byte_buffer.hpp"

namespace ferrolink::fuzz {

/// Ends the run as a crash, so libFuzzer keeps the input; `property` says what did not hold.
[[noreturn]] inline void fail(const char* property) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline void check(bool holds, const char* property) {
    if (!holds) {
        fail(property);
    }
}

/// A fuzzer's input taken from the front, value by value. Once it is used up every number reads
/// as 0 and every run of bytes as empty, so any input is a complete script.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ == size_; }

    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }

    /// Little-endian, as the radio's fields are.
    std::uint16_t uint16() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t uint32() {
        const std::uint32_t low = uint16();
        return low | (static_cast<std::uint32_t>(uint16()) << 16);
    }

    /// The next `count` bytes, or as many as are left.
    Bytes bytes(std::size_t count) {
        const std::size_t taken = std::min(count, size_ - at_);
        Bytes out(data_ + at_, data_ + at_ + taken);
        at_ += taken;
        return out;
    }
    Bytes rest() { return bytes(size_ - at_); }
    std::string_view restAsText() {
        const std::string_view text(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
        at_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Base64 with '=' padding, to make seeds and to check the decoder against.
inline std::string encodeBase64(const Bytes& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        group |= count > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0;
        group |= count > 2 ? bytes[i + 2] : 0;
        for (std::size_t symbol = 0; symbol < 4; ++symbol) {
            text += symbol <= count ? base64Alphabet[(group >> (18 - 6 * symbol)) & 0x3F] : '=';
        }
    }
    return text;
}

/// The steps of the frame stream fuzzer's script, one byte each (taken modulo 4).
namespace StreamScript {
inline constexpr std::uint8_t arrive = 0;
inline constexpr std::uint8_t call = 1;
inline constexpr std::uint8_t failingCall = 2;
inline constexpr std::uint8_t write = 3;
}  // namespace StreamScript

}  // namespace ferrolink::fuzz
