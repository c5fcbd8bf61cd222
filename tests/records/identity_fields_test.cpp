#include <gtest/gtest.h>

#include "records/identity_fields.hpp"
#include "support/fleet_folder.hpp"

namespace ferrolink::records {
namespace {

TEST(IdentityFields, FindsTheSerialNumberAndFirmwareOfEachModelsIdentity) {
    using test_support::FleetFolder;
    for (RadioModel model : {RadioModel::zp5k, RadioModel::zp5ki}) {
        SCOPED_TRACE(std::string(rawValue(model)));
        const IdentityFields fields = identityFields(FleetFolder::identity(model, "5K0000042"));
        EXPECT_EQ(fields.serial, "5K0000042");
        EXPECT_EQ(fields.firmware, model == RadioModel::zp5k ? "V2.14.07" : "V3.02.11");
    }
}

TEST(IdentityFields, ReadsPiecesByWhatTheyLookLike) {
    struct Case {
        const char* identity;
        const char* serial;
        const char* firmware;
    };
    const Case cases[] = {
        // Model codes are not serial numbers, however many digits they have.
        {"N0200i \u00B7 3.02 \u00B7 KI77", "KI77", "3.02"},
        // The piece with the most digits is the serial number; a version is the firmware even
        // after it.
        {"UHF-1 \u00B7 SN123456 \u00B7 v1.0", "SN123456", "v1.0"},
        // Not versions: no dot, a doubled dot, a trailing dot.
        {"V214 \u00B7 V2..1 \u00B7 2.1.", "V214", ""},
        // Nothing that looks like a serial number: the whole identity keys the radio.
        {"ABCDE \u00B7 V1.2", "ABCDE \u00B7 V1.2", "V1.2"},
        // Firmware with a prefix of letters, and a serial number with fewer digits than it.
        {"FW02.06.01 \u00B7 SNA12345", "SNA12345", "FW02.06.01"},
        {"V2.14.07 \u00B7 SNB67890", "SNB67890", "V2.14.07"},
        // A serial number named as one wins over a piece with more digits.
        {"UHF400470 \u00B7 SN12", "SN12", ""},
        // Four letters are no firmware prefix.
        {"BAND4.70 \u00B7 SN12", "SN12", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        const IdentityFields fields = identityFields(c.identity);
        EXPECT_EQ(fields.serial, c.serial);
        EXPECT_EQ(fields.firmware, c.firmware);
    }
}

}  // namespace
}  // namespace ferrolink::records
