/*
 * Tests the little-endian integer readers and writers of the byte buffer, and writeASCII, which
 * puts text into a fixed-width field at an offset without touching the bytes around it.
 */
#include <gtest/gtest.h>

#include "formats/byte_buffer.hpp"

namespace ferrolink {
namespace {

TEST(ByteBufferTest, LittleEndianAccessors) {
    Bytes appended;
    appendUInt16LE(appended, 0x1234);
    appendUInt32LE(appended, 0xA1B2C3D4);
    // Lowest byte first: 0x1234 becomes 34 12 and 0xA1B2C3D4 becomes D4 C3 B2 A1.
    EXPECT_EQ(appended, (Bytes{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}));
    EXPECT_EQ(readUInt16LE(appended, 0), 0x1234);
    EXPECT_EQ(readUInt32LE(appended, 2), 0xA1B2C3D4u);
    EXPECT_EQ(readUInt16LE(Bytes{0x00, 0xFF, 0xFF}, 1), 0xFFFF);

    // The 0xEE filler shows that each write touches only its own bytes: the 32-bit value fills
    // offsets 1 to 4, the 16-bit one fills 5 and 6, and bytes 0 and 7 stay as they were.
    Bytes buffer(8, 0xEE);
    writeUInt32LE(buffer, 0x01020304, 1);
    writeUInt16LE(buffer, 0xFFFE, 5);
    EXPECT_EQ(buffer, (Bytes{0xEE, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xEE}));
}

TEST(ByteBufferTest, WriteASCII) {
    struct Case {
        const char* label;
        std::string text;
        std::size_t width;
        std::string field;
    };
    // Plain text is cut to width - 1 bytes and closed with zeros. The cases with letters beyond
    // ASCII instead expect the whole width filled with no closing zero. There the cut can fall
    // inside a letter: the euro case keeps one whole sign and the first byte of the next.
    const Case cases[] = {
        {"short", "ABC", 8, std::string("ABC\0\0\0\0\0", 8)},
        {"exactly width - 1", "ABCDEFG", 8, std::string("ABCDEFG\0", 8)},
        {"too long", "ABCDEFGHIJ", 8, std::string("ABCDEFG\0", 8)},
        {"empty", "", 4, std::string(4, '\0')},
        {"two-byte letters", "\u00e9\u00e9", 5, "\u00e9\u00e9" + std::string(1, '\0')},
        {"bytes beyond the width", "\u00e9\u00e9\u00e9", 5, "\u00e9\u00e9\xc3"},
        {"cut at the width", "\u00e9\u00e9\u00e9\u00e9", 4, "\u00e9\u00e9"},
        {"three-byte letter cut", "\u20ac\u20ac", 4, std::string("\u20ac") + "\xe2"},
        {"width one", "A", 1, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Two guard bytes of 0xEE sit on each side of the field at offset 2, and every case must
        // leave them unchanged.
        Bytes buffer(c.width + 4, 0xEE);
        writeASCII(buffer, c.text, c.width, 2);
        EXPECT_EQ(std::string(buffer.begin() + 2, buffer.begin() + 2 + c.width), c.field);
        EXPECT_EQ(buffer[0], 0xEE);
        EXPECT_EQ(buffer[1], 0xEE);
        EXPECT_EQ(buffer[c.width + 2], 0xEE);
        EXPECT_EQ(buffer[c.width + 3], 0xEE);
    }
}

TEST(ByteBufferTest, WriteASCIIOfRecordNames) {
    Bytes buffer(40, 0xEE);
    // In a 32-byte name field, 40 letters keep 31 and a zero. The shorter text written next
    // zero-fills the rest, so no letter of the earlier name survives, and byte 32 is never
    // touched.
    writeASCII(buffer, std::string(40, 'x'), 32, 0);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 32), std::string(31, 'x') + '\0');
    writeASCII(buffer, "ABC", 32, 0);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 32), "ABC" + std::string(29, '\0'));
    EXPECT_EQ(buffer[32], 0xEE);
}

}  // namespace
}  // namespace ferrolink
