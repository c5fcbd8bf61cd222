/*
 * Checks how identity reply frames are read: the printable text made from their NUL-separated
 * pieces, the radio model detected in them, the digest that tells radios apart where the text
 * matches, and the reply data cut from a frame. Frames are built with the local helpers bytes and
 * join, or by the simulated radio's frame builder. Each table case puts its name in any failure
 * message.
 */
#include "link/identity.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "formats/digest.hpp"
#include "formats/radio_identity.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

// Copies the characters' bytes with no terminator, so a piece ends only where a zero byte is
// joined after it.
Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Concatenates the pieces in the order given; an empty list gives an empty buffer.
Bytes join(std::initializer_list<Bytes> pieces) {
    Bytes out;
    for (const Bytes& piece : pieces) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

const Bytes zero{0x00};

// Pieces are joined with a space, a middle dot and a space. A rejected piece vanishes, but a
// non-ASCII piece stays as an empty entry, so its two separators meet and leave two spaces in the
// expected text.
TEST(IdentityTest, PrintableIdentity) {
    struct Case {
        const char* name;
        Bytes frame;
        std::string expected;
    };
    const Case cases[] = {
        {"two pieces", join({zero, bytes("N0000i"), zero, bytes("A1.2-3_b"), zero}),
         "N0000i \u00B7 A1.2-3_b"},
        {"a piece with a space is left out", join({bytes("AB CD"), zero, bytes("N0000i"), zero}),
         "N0000i"},
        {"four letters are too short", join({bytes("ABCD"), zero, bytes("N0000i")}), "N0000i"},
        {"non-ASCII piece becomes an empty entry",
         join({bytes("N0000i"), zero, Bytes{0x41, 0x42, 0xC3, 0x43, 0x44}, zero, bytes("V1.0.7")}),
         "N0000i \u00B7  \u00B7 V1.0.7"},
        {"other punctuation rejects the piece", join({bytes("V1.0/7"), zero, bytes("SN12345")}),
         "SN12345"},
        {"nothing printable", Bytes{0x7E, 0x01, 0x00, 0x00, 0x20}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printableIdentity(c.frame), c.expected) << c.name;
    }
}

// wideKi holds the name ZP5Ki in UTF-16LE, with a zero after each letter. The cases expect it to
// decide zp5ki even when an ASCII ZP5K comes earlier in the frame, while the same wide name
// without the final i names no model.
TEST(IdentityTest, DetectedModel) {
    const Bytes wideKi{'Z', 0, 'P', 0, '5', 0, 'K', 0, 'i', 0};
    struct Case {
        const char* name;
        Bytes frame;
        std::optional<RadioModel> expected;
    };
    const Case cases[] = {
        {"ASCII ZP5Ki alone names a ZP5K", join({zero, bytes("ZP5Ki"), zero}), RadioModel::zp5k},
        {"UTF-16LE name wins over ASCII ZP5K", join({bytes("ZP5K"), zero, wideKi}),
         RadioModel::zp5ki},
        {"N0000i", join({zero, bytes("N0000i"), zero}), RadioModel::zp5ki},
        {"N0200i", join({zero, bytes("N0200i"), zero}), RadioModel::zp5ki},
        {"ZP5K", join({zero, bytes("ZP5K"), zero}), RadioModel::zp5k},
        {"UTF-16LE without the i", Bytes{'Z', 0, 'P', 0, '5', 0, 'K', 0}, std::nullopt},
        {"no model", join({zero, bytes("ZP6K"), zero}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectedModel(c.frame), c.expected) << c.name;
    }
}

/// Two radios whose serial numbers the printable identity drops share its text; the digest of the
/// reply's own bytes tells them apart, and does not change with what the frame adds around them.
TEST(IdentityTest, DigestNamesTheRadioNotTheFrame) {
    const auto radio = [](const char* serial) {
        return sim::RadioFrames::identityFrame(RadioModel::zp5k, serial);
    };
    const auto renumbered = [](Bytes frame) {
        frame[7] = 0x02;                       // another packet number
        frame[frame.size() - 2] ^= 0x5A;       // and another packet checksum
        sim::RadioFrames::resealFrame(frame);  // with its frame checksum
        return frame;
    };
    struct Case {
        const char* name;
        Bytes a;
        Bytes b;
        bool sameText;
        bool sameRadio;
    };
    const Case cases[] = {
        {"the same reply", radio("SN 1000001"), radio("SN 1000001"), true, true},
        {"the same reply in another frame", radio("SN 1000001"), renumbered(radio("SN 1000001")),
         true, true},
        {"serial numbers with a blank", radio("SN 1000001"), radio("SN 2000002"), true, false},
        {"serial numbers with a slash", radio("SN/1000001"), radio("SN/2000002"), true, false},
        {"serial numbers with a letter outside ASCII",
         radio("SN\xC3\x85"
               "1000001"),
         radio("SN\xC3\x85"
               "2000002"),
         true, false},
        {"serial numbers shown", radio("SN1000001"), radio("SN2000002"), false, false},
    };
    // Each reply becomes a RadioIdentity of its printable text and its digest. Text equality and
    // sameRadio are checked separately, so the blank, slash and non-ASCII cases show equal text
    // for different radios.
    for (const Case& c : cases) {
        const RadioIdentity a{printableIdentity(c.a), identityDigest(c.a)};
        const RadioIdentity b{printableIdentity(c.b), identityDigest(c.b)};
        EXPECT_TRUE(isSha256Hex(a.digest));
        EXPECT_EQ(a.text == b.text, c.sameText) << c.name;
        EXPECT_EQ(sameRadio(a, b), c.sameRadio) << c.name;
    }
}

TEST(IdentityTest, ReplyDataIsThePacketsData) {
    const Bytes frame = sim::RadioFrames::identityFrame({bytes("ABCDE")});
    EXPECT_EQ(identityReplyData(frame), join({zero, bytes("ABCDE"), zero}));
    // A frame cut short or claiming more than it holds gives what it holds, never more.
    Bytes claimsMore = frame;
    // Overwriting byte 15 with 0xFF makes the frame claim more than it holds. The data then runs
    // from offset 17 to the frame's end, and a frame cut to 16 bytes yields no data at all.
    claimsMore[15] = 0xFF;
    EXPECT_EQ(identityReplyData(claimsMore), Bytes(frame.begin() + 17, frame.end()));
    EXPECT_EQ(identityReplyData(Bytes(frame.begin(), frame.begin() + 16)), Bytes{});
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
