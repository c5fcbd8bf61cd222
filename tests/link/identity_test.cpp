#include "link/identity.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace ferrolink::NorixSerialReader {
namespace {

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes join(std::initializer_list<Bytes> pieces) {
    Bytes out;
    for (const Bytes& piece : pieces) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

const Bytes zero{0x00};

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

}  // namespace
}  // namespace ferrolink::NorixSerialReader
