/*
 * Checks the byte layout of the frames: the internet checksum, the fixed connect frames, memory
 * reads and writes, identity, preamble, capability and closing requests, and the length limit of
 * nrnp. Each data frame is checked for a nine-byte header, its total length at byte 9, an internet
 * checksum at bytes 10 and 11 stored low byte first, then a packet of 0x02, a command, a 16-bit
 * data length, the data, a one-byte packet checksum and 0x03. memoryData rebuilds the expected
 * data of memory requests.
 */
#include "link/frames.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "link/norix_serial_error.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

// The frame checksum is computed with its own two bytes zeroed, so clearing them reproduces that
// input.
Bytes withChecksumCleared(Bytes frame) {
    frame[10] = 0;
    frame[11] = 0;
    return frame;
}

// Low byte at 10, high byte at 11; the bytes become int before the shift, so the high byte is not
// lost.
std::uint16_t storedChecksum(const Bytes& frame) {
    return static_cast<std::uint16_t>(frame[10] | frame[11] << 8);
}

TEST(FramesTest, ConnectionFramesCarryTheirChecksums) {
    for (const Bytes* frame : {&connect(), &connectReply()}) {
        EXPECT_EQ(internetChecksum(withChecksumCleared(*frame)), storedChecksum(*frame));
    }
    EXPECT_EQ(storedChecksum(connect()), 0xE560);
    EXPECT_EQ(storedChecksum(connectReply()), 0xD670);
}

TEST(FramesTest, InternetChecksumEdges) {
    struct Case {
        Bytes data;
        std::uint16_t expected;
    };
    // Empty data sums to 0, whose complement is 0xFFFF; in the last row 0xFFFF + 0x0001 = 0x10000,
    // the carry folds back to 0x0001, and the complement is 0xFFFE.
    const Case cases[] = {
        {{}, 0xFFFF},
        {{0x01}, 0xFFFE},                    // odd length: the last byte is the low byte of a word
        {{0x01, 0x02, 0x03}, 0xFDFB},        // 0x0201 + 0x0003 = 0x0204
        {{0xFF, 0xFF, 0x01, 0x00}, 0xFFFE},  // carry folded back in
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internetChecksum(c.data), c.expected) << c.data.size() << " bytes";
    }
}

// The length 200 appears little-endian as C8 00 just before the packet checksum and the closing
// 0x03.
TEST(FramesTest, MemoryReadOfBlockZero) {
    const Bytes expected{0x7E, 0x01, 0x00, 0x00, 0x20, 0x10, 0x00, 0x01, 0x00, 0x1F, 0x58,
                         0x9E, 0x02, 0xC7, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x95, 0x03};
    EXPECT_EQ(memoryRead(0, 200), expected);
}

TEST(FramesTest, IdentityRequestModeFour) {
    Bytes expected{0x7E, 0x01, 0x00, 0x00, 0x20, 0x10, 0x00, 0x01, 0x00,
                   0x24, 0x06, 0xEC, 0x02, 0xC5, 0x01, 0x11, 0x00, 0x04};
    // Sixteen zero bytes pad the data after the mode byte 0x04 to 17 bytes, followed by the packet
    // checksum and 0x03.
    expected.insert(expected.end(), 16, 0x00);
    expected.insert(expected.end(), {0x57, 0x03});
    EXPECT_EQ(identityRequest(4), expected);
}

/// The data a memory request carries: the fixed prefix, the address and a 16-bit length.
Bytes memoryData(std::uint32_t address, std::uint16_t length, const Bytes& payload = {}) {
    // The same six-byte prefix leads the data of both reads and writes, then the little-endian
    // address, length and payload.
    Bytes data{0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    appendUInt32LE(data, address);
    appendUInt16LE(data, length);
    data.insert(data.end(), payload.begin(), payload.end());
    return data;
}

// The simulated radio looks only at the command, mode and address of a request, so the data of
// every other request is pinned here against the documented layout.
TEST(FramesTest, RequestsCarryTheirCommandAndDataInADataFrame) {
    // identityRequest(7) carries 17 data bytes with the mode in the first, like the mode-zero wake
    // request.
    Bytes modeSeven(17, 0x00);
    modeSeven[0] = 0x07;
    struct Case {
        const char* name;
        Bytes frame;
        std::uint16_t command;
        Bytes data;
    };
    // The highest read uses the largest 32-bit address and 16-bit length; the two writes use a
    // short and a 200-byte payload.
    const Case cases[] = {
        {"Ki preamble", preambleRequest(), 0x0201, {0x17}},
        {"wake request", identityRequest(0), 0x01C5, Bytes(17, 0x00)},
        {"write unlock", identityRequest(7), 0x01C5, modeSeven},
        {"capability", capabilityRequest(), 0x01CE, {0x76, 0x00, 0x02, 0x00, 0x20, 0x00}},
        {"closing", closingRequest(), 0x01C6, {0x00}},
        {"highest read", memoryRead(0xFFFFFFFF, 65535), 0x01C7, memoryData(0xFFFFFFFF, 65535)},
        {"short write", memoryWrite(126'294, Bytes(101, 0x11)), 0x01C8,
         memoryData(126'294, 101, Bytes(101, 0x11))},
        {"full write", memoryWrite(694, Bytes(200, 0xA5)), 0x01C8,
         memoryData(694, 200, Bytes(200, 0xA5))},
    };
    const Bytes dataHeader{0x7E, 0x01, 0x00, 0x00, 0x20, 0x10, 0x00, 0x01, 0x00};
    for (const Case& c : cases) {
        const Bytes& frame = c.frame;
        const std::size_t n = c.data.size();
        // 19 fixed bytes: the 17 before the data plus the packet checksum and 0x03.
        ASSERT_EQ(frame.size(), 19 + n) << c.name;
        EXPECT_TRUE(std::equal(dataHeader.begin(), dataHeader.end(), frame.begin())) << c.name;
        // Byte 9 holds the whole frame's length, e.g. the full write is 19 + 212 = 231 bytes, 212
        // being 6 prefix + 4 address + 2 length + 200 payload.
        EXPECT_EQ(frame[9], frame.size()) << c.name;
        EXPECT_EQ(internetChecksum(withChecksumCleared(frame)), storedChecksum(frame)) << c.name;
        EXPECT_EQ(frame[12], 0x02) << c.name;
        EXPECT_EQ(readUInt16LE(frame, 13), c.command) << c.name;
        EXPECT_EQ(readUInt16LE(frame, 15), n) << c.name;
        EXPECT_EQ(Bytes(frame.begin() + 17, frame.begin() + 17 + static_cast<std::ptrdiff_t>(n)),
                  c.data)
            << c.name;
        // The packet checksum: the low byte of the one's complement of the sum of the command,
        // length and data bytes, plus 0x33.
        std::uint32_t sum = 0;
        for (std::size_t i = 13; i < 17 + n; ++i) {
            sum += frame[i];
        }
        // For the preamble, bytes 01 02 01 00 17 sum to 0x1B; ~0x1B ends in 0xE4, and 0xE4 + 0x33
        // = 0x117, whose low byte is 0x17.
        EXPECT_EQ(frame[17 + n], static_cast<std::uint8_t>(~sum + 0x33)) << c.name;
        EXPECT_EQ(frame[18 + n], 0x03) << c.name;
    }
    EXPECT_EQ(memoryWrite(694, Bytes(200, 0xA5)).size(), 231u);
}

TEST(FramesTest, PayloadLengthIsBoundedByTheLengthByte) {
    // 243 payload bytes plus 12 bytes of framing make 255, the most one length byte holds; 244
    // would need 256 and throws length_error.
    EXPECT_EQ(nrnp(Bytes(243, 0xAA)).size(), 255u);
    EXPECT_THROW(nrnp(Bytes(244, 0xAA)), std::length_error);
}

// 85000 is 0x14C08 (65536 + 16384 + 3072 + 8), and 200 is 0xC8, padded with zeros to five hex
// digits.
TEST(FramesTest, AddressesPrintAsFiveHexDigits) {
    EXPECT_EQ(std::string(NorixSerialError::blockReadFailed(85000).what()),
              "The radio stopped responding while reading address 0x14C08. No write was "
              "attempted.");
    EXPECT_EQ(formatAddress(0), "0x00000");
    EXPECT_EQ(formatAddress(200), "0x000C8");
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
