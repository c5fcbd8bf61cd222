#include "link/frames.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "link/norix_serial_error.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

Bytes withChecksumCleared(Bytes frame) {
    frame[10] = 0;
    frame[11] = 0;
    return frame;
}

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

TEST(FramesTest, MemoryReadOfBlockZero) {
    const Bytes expected{0x7E, 0x01, 0x00, 0x00, 0x20, 0x10, 0x00, 0x01, 0x00, 0x1F, 0x58,
                         0x9E, 0x02, 0xC7, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x95, 0x03};
    EXPECT_EQ(memoryRead(0, 200), expected);
}

TEST(FramesTest, IdentityRequestModeFour) {
    Bytes expected{0x7E, 0x01, 0x00, 0x00, 0x20, 0x10, 0x00, 0x01, 0x00,
                   0x24, 0x06, 0xEC, 0x02, 0xC5, 0x01, 0x11, 0x00, 0x04};
    expected.insert(expected.end(), 16, 0x00);
    expected.insert(expected.end(), {0x57, 0x03});
    EXPECT_EQ(identityRequest(4), expected);
}

TEST(FramesTest, PayloadLengthIsBoundedByTheLengthByte) {
    EXPECT_EQ(nrnp(Bytes(243, 0xAA)).size(), 255u);
    EXPECT_THROW(nrnp(Bytes(244, 0xAA)), std::length_error);
}

TEST(FramesTest, AddressesPrintAsFiveHexDigits) {
    EXPECT_EQ(std::string(NorixSerialError::blockReadFailed(85000).what()),
              "The radio stopped responding while reading address 0x14C08. No write was "
              "attempted.");
    EXPECT_EQ(formatAddress(0), "0x00000");
    EXPECT_EQ(formatAddress(200), "0x000C8");
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
