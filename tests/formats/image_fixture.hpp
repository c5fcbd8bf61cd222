#pragma once

#include <cstdint>
#include <string>

#include "formats/byte_buffer.hpp"
#include "formats/rcd_document.hpp"
#include "model/channel.hpp"

namespace ferrolink::testing {

/// Where the fixture image keeps the record of plan id `id` (1-32); the analog records come
/// first, so image order differs from id order.
inline std::size_t fixtureRecordOffset(std::int64_t id) {
    const std::size_t index =
        id > 16 ? static_cast<std::size_t>(id - 17) : static_cast<std::size_t>(id + 15);
    return 4000 + index * 96;
}

/// Writes one 48-byte channel record at `offset`.
inline void putRecord(Bytes& image, std::size_t offset, const std::string& name, std::uint32_t rxHz,
                      std::uint32_t txHz, std::uint16_t rxTone = 0x529E,
                      std::uint16_t txTone = 0x9013) {
    writeASCII(image, name, 32, offset);
    writeUInt32LE(image, 0xA5A5A5A5, offset + 32);
    writeUInt32LE(image, rxHz, offset + 36);
    writeUInt32LE(image, txHz, offset + 40);
    writeUInt16LE(image, rxTone, offset + 44);
    writeUInt16LE(image, txTone, offset + 46);
}

/// A 130,000-byte image with "RCDB" at offset 2, Channel Announce on, and the 32 default-named
/// records at 440 MHz + id x 12.5 kHz (transmit 5 MHz higher).
inline Bytes fixtureImage() {
    Bytes image(radioImageSize, 0xFF);
    image[2] = 'R';
    image[3] = 'C';
    image[4] = 'D';
    image[5] = 'B';
    const std::uint8_t announce[] = {0xF4, 0xFF, 0xEE, 0xFF, 0x01};
    std::copy(std::begin(announce), std::end(announce), image.begin() + 1266);
    for (std::int64_t id = 1; id <= 32; ++id) {
        const auto rx = static_cast<std::uint32_t>(440'000'000 + id * 12'500);
        putRecord(image, fixtureRecordOffset(id), "CH " + slotKey(id), rx, rx + 5'000'000);
    }
    return image;
}

}  // namespace ferrolink::testing
