/*
 * Checks classifyRecordFileName, which reads a record file's kind, stem and write kind from its
 * name alone, and partnerName, which names the other file of its pair. The pairs are backup image
 * with manifest, pending target with pending record, and report target with verified report. Names
 * with an unknown model or write kind, a pending Restore, a target without a write kind, a wrong
 * date layout, an upper-case extension or a leading dot are not record names.
 */
#include <gtest/gtest.h>

#include "records/record_names.hpp"

namespace ferrolink::records {
namespace {

// writeKind defaults to program, so only the Restore cases need to set it.
struct NameCase {
    const char* name;
    std::optional<RecordFileKind> kind;
    const char* stem;
    const char* partner;
    WriteKind writeKind = WriteKind::program;
};

TEST(RecordNames, TellsEachRecordFileByItsNameAndFindsItsPartner) {
    using enum RecordFileKind;
    const NameCase cases[] = {
        {"ZP5K-20261213-100512.norixraw", backupImage, "ZP5K-20261213-100512",
         "ZP5K-20261213-100512.json"},
        {"ZP5Ki-20261213-100512.json", backupManifest, "ZP5Ki-20261213-100512",
         "ZP5Ki-20261213-100512.norixraw"},
        {"ZP5K-20261213-100512-pending-target.norixraw", pendingTarget, "ZP5K-20261213-100512",
         "ZP5K-20261213-100512-pending.json"},
        {"ZP5Ki-20261213-100512-pending.json", pendingRecord, "ZP5Ki-20261213-100512",
         "ZP5Ki-20261213-100512-pending-target.norixraw"},
        {"ZP5K-Program-20261213-100512-target.norixraw", reportTarget,
         "ZP5K-Program-20261213-100512", "ZP5K-Program-20261213-100512-verified.json"},
        {"ZP5Ki-Program-20261213-100512-verified.json", report, "ZP5Ki-Program-20261213-100512",
         "ZP5Ki-Program-20261213-100512-target.norixraw"},
        {"ZP5K-Restore-20261213-104500-verified.json", report, "ZP5K-Restore-20261213-104500",
         "ZP5K-Restore-20261213-104500-target.norixraw", WriteKind::restore},
        {"ZP5Ki-Restore-20261213-104500-target.norixraw", reportTarget,
         "ZP5Ki-Restore-20261213-104500", "ZP5Ki-Restore-20261213-104500-verified.json",
         WriteKind::restore},
        // Not files the program writes for the record.
        {"ZP5K-Reset-20261213-104500-verified.json", std::nullopt, "", ""},
        {"ZP5K-Restore-20261213-104500-pending.json", std::nullopt, "", ""},
        {"Norix Radio Plan.ferrolink.json", std::nullopt, "", ""},
        {".ZP5K-20261213-100512.json.a1B2c3", std::nullopt, "", ""},
        {"ZP5K-20261213-100512-target.norixraw", std::nullopt, "", ""},
        {"ZP5K-Program-20261213-100512-pending.json", std::nullopt, "", ""},
        {"ZP5X-20261213-100512.json", std::nullopt, "", ""},
        {"ZP5K-2026121-1005120.json", std::nullopt, "", ""},
        {"ZP5K-20261213-100512.JSON", std::nullopt, "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto name = classifyRecordFileName(c.name);
        // A name that is not a record file yields no value; the assertion stops the case before
        // the members of an empty result are read.
        ASSERT_EQ(name.has_value(), c.kind.has_value());
        if (name) {
            EXPECT_EQ(name->kind, *c.kind);
            EXPECT_EQ(name->stem, c.stem);
            // The partner is built from the stem and the other file's suffix. For example, stem
            // ZP5K-Program-20261213-100512 of a report target pairs with
            // ZP5K-Program-20261213-100512-verified.json.
            EXPECT_EQ(partnerName(*name), c.partner);
            EXPECT_EQ(name->writeKind, c.writeKind);
        }
    }
}

}  // namespace
}  // namespace ferrolink::records
