/*
 * Checks the two judges of memory replies. readReplyPayload takes a frame and the address that was
 * read, and yields the payload only for a matching read reply. isValidWriteAcknowledgement takes
 * the address and length that were written, and accepts only an exact echo of them. memoryReply
 * builds every frame the same way through nrcp and nrnp. Each table case changes one thing, such
 * as the address, length field, size, command or a single byte, to show what each check looks at.
 */
#include "link/replies.hpp"

#include <gtest/gtest.h>

#include "link/frames.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

/// A reply frame: result byte, request prefix, address, length field, payload.
Bytes memoryReply(std::uint16_t command, std::uint32_t address, std::uint16_t lengthField,
                  const Bytes& payload) {
    // These seven bytes sit at frame offsets 17 to 23, so after the 4-byte address and the 2-byte
    // length field the payload starts at offset 30.
    Bytes data{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    appendUInt32LE(data, address);
    appendUInt16LE(data, lengthField);
    data.insert(data.end(), payload.begin(), payload.end());
    // The reply's command is the request's command with bit 15 set.
    return nrnp(nrcp(command | 0x8000, data));
}

TEST(RepliesTest, ReadReplyAcceptance) {
    const Bytes payload(200, 0x5A);
    struct Case {
        const char* name;
        Bytes frame;
        std::size_t expectedLength;  // 0: rejected
    };
    Bytes truncated = memoryReply(Command::memoryRead, 400, 200, payload);
    truncated.resize(231);  // one byte short of m + 32
    const Case cases[] = {
        {"whole reply", memoryReply(Command::memoryRead, 400, 200, payload), 200},
        {"short reply", memoryReply(Command::memoryRead, 400, 17, Bytes(17, 0x5A)), 17},
        {"other address", memoryReply(Command::memoryRead, 600, 200, payload), 0},
        {"length field 0", memoryReply(Command::memoryRead, 400, 0, {}), 0},
        {"fewer bytes than the length field", truncated, 0},
        {"write acknowledgement", memoryReply(Command::memoryWrite, 400, 200, {}), 0},
        {"identity reply", nrnp(nrcp(0x81C5, Bytes(17, 0))), 0},
    };
    for (const Case& c : cases) {
        const auto result = readReplyPayload(c.frame, 400);
        // An accepted payload is as long as its length field, and a rejection counts as size 0.
        EXPECT_EQ(result ? result->size() : 0, c.expectedLength) << c.name;
        if (result) {
            // The payload is handed back in place, pointing into the frame itself rather than into
            // a copy.
            EXPECT_EQ(result->data(), c.frame.data() + 30) << c.name;
        }
    }
}

TEST(RepliesTest, WriteAcknowledgementValidation) {
    const Bytes good = memoryReply(Command::memoryWrite, 694, 200, {});
    // With no payload the frame is 32 bytes, even though its length field says 200.
    ASSERT_EQ(good.size(), 32u);
    struct Case {
        const char* name;
        Bytes frame;
        bool valid;
    };
    Bytes withExtraByte = memoryReply(Command::memoryWrite, 694, 200, {0x00});
    // Each variant differs from the good frame in one byte only.
    auto set = [&](std::size_t offset, std::uint8_t value) {
        Bytes frame = good;
        frame[offset] = value;
        return frame;
    };
    const Case cases[] = {
        {"well-formed", good, true},
        {"bytes 22-23 are not examined", set(22, 0x7F), true},
        {"33 bytes", withExtraByte, false},
        {"byte 21 is 0x00", set(21, 0x00), false},
        {"result byte 17 non-zero", set(17, 0x01), false},
        {"byte 20 non-zero", set(20, 0x01), false},
        {"read reply command", set(13, 0xC7), false},
        {"other address", memoryReply(Command::memoryWrite, 894, 200, {}), false},
        {"other length", memoryReply(Command::memoryWrite, 694, 100, {}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidWriteAcknowledgement(c.frame, 694, 200), c.valid) << c.name;
    }
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
