// Permission through a device's access control list, as udev's "uaccess" gives one to the user
// at the computer's own screen.

#include <gtest/gtest.h>

#include <string>

#include "doctor/device_checks.hpp"
#include "doctor/device_facts.hpp"

namespace ferrolink::doctor {
namespace {

/// The bytes of a "system.posix_acl_access" value: version 2, then each entry's tag,
/// permissions and id, little-endian.
std::string accessListValue(const std::vector<std::array<unsigned, 3>>& entries) {
    // The header is the version byte 2 and three zero bytes; each entry then adds 8 bytes, so five
    // entries make 44 bytes in all.
    std::string value{'\x02', '\0', '\0', '\0'};
    for (const auto& [tag, permissions, id] : entries) {
        // Each field is written least significant byte first in its width: {user, 6, alice} gives
        // 02 00, then 06 00, then E8 03 00 00, since 1000 is 0x3E8.
        for (const auto& [number, size] :
             {std::pair{tag, 2u}, std::pair{permissions, 2u}, std::pair{id, 4u}}) {
            for (unsigned byte = 0; byte < size; ++byte) {
                value.push_back(static_cast<char>((number >> (8 * byte)) & 0xFF));
            }
        }
    }
    return value;
}

// The tag values of the access list entries, then alice's user id and the device's group id used
// below.
constexpr unsigned owner = 0x01, user = 0x02, owningGroup = 0x04, mask = 0x10, other = 0x20;
constexpr unsigned alice = 1000, dialout = 20;

TEST(AccessListTest, TheListDecidesForAUserOutsideTheGroup) {
    struct Case {
        const char* name;
        std::vector<std::array<unsigned, 3>> entries;
        Finding finding;
        std::string text;
    };
    // The device is mode 0660 in group 20 and alice's groups hold only 1000, so only the list can
    // give her access; a mask of 4 cuts her named entry to read only, and an entry for user 1001
    // gives her nothing.
    const Case cases[] = {
        {"uaccess gives alice read and write",
         {{owner, 6, 0}, {user, 6, alice}, {owningGroup, 6, 0}, {mask, 6, 0}, {other, 0, 0}},
         Finding::passed,
         "This user may open it (access control list)"},
        {"the mask takes writing away",
         {{owner, 6, 0}, {user, 6, alice}, {owningGroup, 6, 0}, {mask, 4, 0}, {other, 0, 0}},
         Finding::cableFault,
         "This user (alice) may not open it: it is open to group 20, which alice is not in; its "
         "access control list does not give alice read and write"},
        {"another user's entry",
         {{owner, 6, 0}, {user, 6, alice + 1}, {owningGroup, 6, 0}, {mask, 6, 0}, {other, 0, 0}},
         Finding::cableFault,
         ""},
    };
    for (const Case& test : cases) {
        DeviceFacts facts;
        facts.present = true;
        facts.kernelPath = "/dev/ttyUSB0";
        facts.mode = 0660;
        facts.group = dialout;
        facts.accessList = parseAccessList(accessListValue(test.entries));
        // Every entry must be parsed back before the check's finding means anything.
        ASSERT_EQ(facts.accessList.size(), test.entries.size()) << test.name;
        const CableCheck check =
            permissionCheck(facts, {"/nonexistent", {alice, "alice", {alice}}, 0, {}});
        EXPECT_EQ(check.finding, test.finding) << test.name;
        // An empty text means the case checks the finding only.
        if (!test.text.empty()) {
            EXPECT_EQ(check.text, test.text) << test.name;
        }
    }
}

TEST(AccessListTest, AValueThatIsNoListIsNone) {
    // An empty list is expected for no bytes, for a header of version 1, for an entry with the
    // unnamed tag 0x40, and for a valid list with one trailing byte, whose length is then no
    // header plus whole entries.
    EXPECT_TRUE(parseAccessList("").empty());
    EXPECT_TRUE(parseAccessList(std::string("\x01\0\0\0", 4)).empty());
    EXPECT_TRUE(parseAccessList(accessListValue({{0x40, 6, 0}})).empty());
    EXPECT_TRUE(parseAccessList(accessListValue({{user, 6, alice}}) + "x").empty());
}

}  // namespace
}  // namespace ferrolink::doctor
