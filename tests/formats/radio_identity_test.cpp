/*
 * Tests sameRadio, which lets the digests decide when both identities carry one and compares the
 * texts otherwise. Also tests shownIdentity, which picks the text to show so that two radios with
 * equal texts can be told apart.
 */
#include "formats/radio_identity.hpp"

#include <gtest/gtest.h>

namespace ferrolink {
namespace {

TEST(RadioIdentityTest, DigestsDecideWhenBothHaveOne) {
    const std::string d1(64, 'a');
    const std::string d2(64, 'b');
    struct Case {
        const char* name;
        RadioIdentity a;
        RadioIdentity b;
        bool same;
    };
    // Equal texts with different digests are different radios, and so are different texts when one
    // digest is missing.
    const Case cases[] = {
        {"same text, different digests", {"V2.14.07", d1}, {"V2.14.07", d2}, false},
        {"same digest", {"V2.14.07", d1}, {"V2.14.07", d1}, true},
        {"a record without a digest: its text decides", {"V2.14.07", ""}, {"V2.14.07", d2}, true},
        {"the other side without one", {"V2.14.07", d1}, {"V2.14.07", ""}, true},
        {"no digest and another text", {"V2.14.07 \u00B7 SN1", ""}, {"V2.14.07", d2}, false},
        {"neither has a digest", {"V2.14.07", ""}, {"V2.14.07", ""}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameRadio(c.a, c.b), c.same) << c.name;
    }
}

TEST(RadioIdentityTest, ShownIdentityTellsEqualTextsApart) {
    const std::string d1 = "3fa2c1d0e4b5" + std::string(52, 'a');
    const std::string d2 = "77aa00bb11cc" + std::string(52, 'b');
    struct Case {
        RadioIdentity shown;
        RadioIdentity other;
        std::string expected;
    };
    // When the texts match and both digests exist, the first twelve characters of the shown digest
    // are added. With differing texts, or no digest on the other side, the text alone is shown.
    const Case cases[] = {
        {{"V2.14.07", d1}, {"V2.14.07", d2}, "V2.14.07, identity 3fa2c1d0e4b5"},
        {{"", d1}, {"", d2}, "identity 3fa2c1d0e4b5"},
        {{"V2.14.07 \u00B7 SN1", d1}, {"V2.14.07", d2}, "V2.14.07 \u00B7 SN1"},
        {{"V2.14.07", d1}, {"V2.14.07", ""}, "V2.14.07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownIdentity(c.shown, c.other), c.expected);
    }
}

}  // namespace
}  // namespace ferrolink
