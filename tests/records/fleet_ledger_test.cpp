/*
 * Checks buildFleetLedger, which scans one or more backup folders of read, write and verification
 * records into a ledger of radios, each with its event history, plus a list of problem files. Each
 * test fills a temporary folder through FleetFolder, whose read, write and verify calls leave
 * records on disk. It then builds the ledger and checks the radios through radioOf and kindsOf,
 * their states through statusOf, and the text from summaryLine. The later tests damage one file at
 * a time and expect exactly one problem entry while the rest of the ledger still builds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/identity.hpp"
#include "records/ledger_building.hpp"
#include "records/radio_status.hpp"
#include "records_fixture.hpp"
#include "sim/radio_frames.hpp"
#include "support/fleet_folder.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::records {
namespace {

namespace fs = std::filesystem;
using test_support::FleetFolder;
using test_support::TempFolder;
using namespace test_fixture;

// Finds a radio by the text in its serial field; a missing serial throws std::logic_error, which
// gtest reports as an exception thrown by the test rather than as a failed expectation.
const RadioHistory& radioOf(const FleetLedger& ledger, const std::string& serial) {
    for (const RadioHistory& radio : ledger.radios) {
        if (radio.serial == serial) {
            return radio;
        }
    }
    throw std::logic_error("no radio " + serial);
}

// Reduces a history to its event kinds in order, so a whole sequence can be matched with one
// ElementsAre.
std::vector<RecordEventKind> kindsOf(const RadioHistory& radio) {
    std::vector<RecordEventKind> kinds;
    for (const RecordEvent& event : radio.events) {
        kinds.push_back(event.kind);
    }
    return kinds;
}

// Builds three radios in three states: the first read, written and verified, the second read and
// written only, and the third read twice with nothing written.
TEST(FleetLedger, TellsVerifiedWrittenAndReadOnlyRadiosApart) {
    TempFolder folder;
    FleetFolder fleet(folder.path());
    const auto verified = fleet.read(RadioModel::zp5k, "5K0000001");
    fleet.write(verified);
    const fs::path report = fleet.verify(verified);
    const auto written = fleet.read(RadioModel::zp5ki, "KI0000002");
    fleet.write(written);
    fleet.read(RadioModel::zp5k, "5K0000003");
    // Taken before the second read and expected to equal that read's time, so the check relies on
    // the folder's clock standing one minute later when that read is recorded.
    const WallTime secondRead = fleet.clock().wallTime() + std::chrono::minutes(1);
    fleet.read(RadioModel::zp5k, "5K0000003");

    const FleetLedger ledger = buildFleetLedger({folder.path()});

    EXPECT_TRUE(ledger.problems.empty());
    ASSERT_EQ(ledger.radios.size(), 3u);
    using enum RecordEventKind;
    const RadioHistory& first = radioOf(ledger, "5K0000001");
    EXPECT_EQ(first.model, RadioModel::zp5k);
    EXPECT_EQ(first.firmware, "V2.14.07");
    // The verification's own read comes before its report.
    EXPECT_THAT(kindsOf(first), testing::ElementsAre(read, write, read, verification));
    const RadioStatus firstStatus = statusOf(first);
    EXPECT_EQ(firstStatus.state, VerificationState::verified);
    EXPECT_EQ(firstStatus.report, report);
    // The verification is the first radio's last event, so its time is the verification time the
    // status must report.
    EXPECT_EQ(firstStatus.verifiedAt, first.events.back().time);

    const RadioHistory& second = radioOf(ledger, "KI0000002");
    EXPECT_EQ(second.model, RadioModel::zp5ki);
    EXPECT_EQ(second.firmware, "V3.02.11");
    EXPECT_EQ(statusOf(second).state, VerificationState::writtenNotVerified);
    EXPECT_EQ(statusOf(second).lastWrite, second.events.back().time);

    // A radio read twice is one radio with two reads, the latest shown.
    const RadioHistory& third = radioOf(ledger, "5K0000003");
    EXPECT_THAT(kindsOf(third), testing::ElementsAre(read, read));
    EXPECT_EQ(statusOf(third).state, VerificationState::readOnly);
    EXPECT_EQ(statusOf(third).lastRead, secondRead);

    EXPECT_EQ(summaryLine(summarize(ledger)),
              "3 radios: 1 verified, 1 written and not verified (KI0000002), 1 read only; "
              "0 damaged files");
}

// A verification covers one write only: a second read and write of the same radio return it to
// written and not verified until a report for that write exists.
TEST(FleetLedger, AWriteAfterTheVerifiedOneIsNotVerifiedUntilItsOwnReport) {
    TempFolder folder;
    FleetFolder fleet(folder.path());
    const auto first = fleet.read(RadioModel::zp5k, "5K0000001");
    fleet.write(first);
    fleet.verify(first);
    const auto again = fleet.read(RadioModel::zp5k, "5K0000001");
    fleet.write(again);
    EXPECT_EQ(statusOf(buildFleetLedger({folder.path()}).radios.at(0)).state,
              VerificationState::writtenNotVerified);

    // Its report names the write's backup: it verifies that write even with a clock that was
    // set back in between.
    fleet.clock().advance(std::chrono::minutes(1));
    // A second FleetFolder on the same folder, with a clock two hours behind, stamps the report
    // earlier than the write it verifies, so the status must come from the report's link to the
    // backup, not from times.
    FleetFolder earlierClock(folder.path(), fleet.clock().wallTime() - std::chrono::hours(2));
    const fs::path report = earlierClock.verify(again);
    const RadioStatus status = statusOf(buildFleetLedger({folder.path()}).radios.at(0));
    EXPECT_EQ(status.state, VerificationState::verified);
    EXPECT_EQ(status.report, report);
}

// Records of one radio spread over a cable subfolder and a second folder merge into one history,
// and overlapping folder arguments do not count any file twice.
TEST(FleetLedger, ReadsTheCableSubfoldersAndSeveralFoldersEachFileOnce) {
    TempFolder backups;
    TempFolder other;
    // Two cables reading in the same second: the same names, in folders of their own.
    FleetFolder cable0(backups.path() / "ttyUSB0");
    FleetFolder cable1(backups.path() / "ttyUSB1");
    const auto a = cable0.read(RadioModel::zp5k, "5K0000001", "/dev/ttyUSB0");
    cable1.read(RadioModel::zp5k, "5K0000002", "/dev/ttyUSB1");
    // The same radio written on one cable and verified from another laptop's folder.
    cable0.write(a);
    // The other folder's clock starts from cable0's current time, so its verification is not
    // stamped before the write.
    FleetFolder elsewhere(other.path(), cable0.clock().wallTime());
    elsewhere.verify(a);

    // A folder given twice, or given beside the folder it lies in, is read once.
    const FleetLedger ledger = buildFleetLedger(
        {backups.path(), other.path(), backups.path() / "ttyUSB1", backups.path()});

    EXPECT_TRUE(ledger.problems.empty());
    ASSERT_EQ(ledger.radios.size(), 2u);
    // Four events: the read and write on ttyUSB0, then the verification's read and report from the
    // other folder; a file scanned twice would raise this count.
    EXPECT_EQ(radioOf(ledger, "5K0000001").events.size(), 4u);
    EXPECT_EQ(radioOf(ledger, "5K0000001").events.front().port, "/dev/ttyUSB0");
    EXPECT_EQ(statusOf(radioOf(ledger, "5K0000001")).state, VerificationState::verified);
    EXPECT_EQ(radioOf(ledger, "5K0000002").events.size(), 1u);
}

/// A radio is known by its exact identity: neither a printable identity that drops the piece two
/// radios differ in, nor a serial number read from it, makes two radios one.
TEST(FleetLedger, EachRadioIsKnownByItsExactIdentity) {
    using sim::RadioFrames::ascii;
    const auto withFirmware = [](const char* serial) {
        return sim::RadioFrames::identityFrame(
            {ascii("ZP5K"), ascii("FW02.06.01"), ascii(serial), ascii("UHF1")});
    };
    // No piece reads as a serial number: the column shows the identity text, and the start of
    // the digest that tells the two radios apart.
    const auto noSerial = [](const Bytes& frame) {
        // The text expected in the serial column when no piece reads as a serial: a middle dot,
        // the firmware text, and the first 12 characters of the identity digest.
        return " \u00B7 V2.14.07 (identity " +
               NorixSerialReader::identityDigest(frame).substr(0, 12) + ")";
    };
    const auto serialNumber = [](const char* serial) {
        return sim::RadioFrames::identityFrame(RadioModel::zp5k, serial);
    };
    struct Case {
        const char* name;
        Bytes verified;
        Bytes written;
        std::string verifiedSerial;
        std::string writtenSerial;
        std::string firmware;
    };
    // In each case both radios share everything but the serial piece, so a ledger keyed on the
    // printable identity or on a parsed serial would show one radio, not two.
    const Case cases[] = {
        {"serial numbers with a blank", serialNumber("SN 1000001"), serialNumber("SN 2000002"),
         noSerial(serialNumber("SN 1000001")), noSerial(serialNumber("SN 2000002")), "V2.14.07"},
        {"serial numbers with a slash", serialNumber("SN/1000001"), serialNumber("SN/2000002"),
         noSerial(serialNumber("SN/1000001")), noSerial(serialNumber("SN/2000002")), "V2.14.07"},
        {"firmware with more digits than the serial numbers", withFirmware("SNA12345"),
         withFirmware("SNB67890"), "SNA12345", "SNB67890", "FW02.06.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        FleetFolder fleet(folder.path());
        const auto verified = fleet.read(RadioModel::zp5k, c.verified);
        fleet.write(verified);
        fleet.verify(verified);
        fleet.write(fleet.read(RadioModel::zp5k, c.written));

        const FleetLedger ledger = buildFleetLedger({folder.path()});
        ASSERT_EQ(ledger.radios.size(), 2u);
        EXPECT_EQ(statusOf(radioOf(ledger, c.verifiedSerial)).state, VerificationState::verified);
        EXPECT_EQ(statusOf(radioOf(ledger, c.writtenSerial)).state,
                  VerificationState::writtenNotVerified);
        for (const RadioHistory& radio : ledger.radios) {
            EXPECT_EQ(radio.firmware, c.firmware);
        }
        EXPECT_EQ(summaryLine(summarize(ledger)),
                  "2 radios: 1 verified, 1 written and not verified (" + c.writtenSerial +
                      "), 0 read only; 0 damaged files");
    }
}

/// Records written before records held the identity's digest: their text names the radio, as
/// long as one radio only has that text.
TEST(FleetLedger, ARecordWithoutADigestJoinsTheOneRadioOfItsText) {
    // Drops the digest key from a JSON record and writes it back, giving a record in the older
    // form.
    const auto withoutDigest = [](const fs::path& record) {
        nlohmann::json json = nlohmann::json::parse(contentsOf(record));
        json.erase("radio_identity_sha256");
        replaceContents(record, json.dump());
    };
    TempFolder folder;
    FleetFolder fleet(folder.path());
    const auto a = fleet.read(RadioModel::zp5k, "5K0000001");
    withoutDigest(fleet.write(a));
    fleet.verify(a);
    FleetLedger ledger = buildFleetLedger({folder.path()});
    ASSERT_EQ(ledger.radios.size(), 1u);
    // Joined by its text alone, the digestless write record still leaves the one radio verified
    // with all four events.
    EXPECT_EQ(statusOf(ledger.radios[0]).state, VerificationState::verified);
    EXPECT_EQ(ledger.radios[0].events.size(), 4u);

    // Two radios share the text "V2.14.07": the old record is neither one's.
    const auto b = fleet.read(RadioModel::zp5k, "SN 1000001");
    // Only the read record of the first of three radios with the same identity text loses its
    // digest, so its text matches more than one radio.
    withoutDigest(b.manifestURL);
    fleet.read(RadioModel::zp5k, "SN 2000002");
    fleet.read(RadioModel::zp5k, "SN 3000003");
    ledger = buildFleetLedger({folder.path()});
    EXPECT_EQ(ledger.radios.size(), 4u);

    // A digest that is not one makes the record unreadable, not another radio.
    std::string text = contentsOf(b.manifestURL);
    // Inserting after the opening brace adds the key back with serial-number text in place of a
    // digest; the key was removed above, so the object holds it only once.
    text.insert(1, "\"radio_identity_sha256\": \"SN 1000001\", ");
    replaceContents(b.manifestURL, text);
    ledger = buildFleetLedger({folder.path()});
    EXPECT_THAT(problemsOf(ledger),
                testing::ElementsAre(testing::Pair(LedgerProblemKind::unreadable,
                                                   b.manifestURL.filename().string())));
}

// A folder that cannot be listed stops the build with filesystem_error, instead of becoming a
// problem entry as a bad file does.
TEST(FleetLedger, AFolderThatCannotBeListedIsAnError) {
    TempFolder folder;
    EXPECT_THROW(buildFleetLedger({folder.path() / "missing"}), fs::filesystem_error);
}

// The cut-off falls 30 seconds after the clock's time before the write: the radio that was only
// read earlier drops out, while the written radio keeps its earlier read as well as its write.
TEST(FleetLedger, SinceKeepsTheRadiosWithARecordFromThenOnWithTheirWholeHistory) {
    TempFolder folder;
    FleetFolder fleet(folder.path());
    fleet.read(RadioModel::zp5k, "5K0000001");
    const auto written = fleet.read(RadioModel::zp5k, "5K0000002");
    const WallTime since = fleet.clock().wallTime() + std::chrono::seconds(30);
    fleet.write(written);

    const FleetLedger ledger = buildFleetLedger({folder.path()}, {.since = since});

    ASSERT_EQ(ledger.radios.size(), 1u);
    EXPECT_EQ(ledger.radios[0].serial, "5K0000002");
    EXPECT_EQ(ledger.radios[0].events.size(), 2u);
}

/// Each way a record file can fall short, made from a whole fleet by one change.
struct DamageCase {
    const char* name;
    // Makes one change to a fleet of two radios and returns the path that the single problem entry
    // must name.
    std::function<fs::path(const NorixLiveReadResult& before, const fs::path& pending)> damage;
    LedgerProblemKind kind;
};

// Each case starts from a fresh folder with one radio read and written and a second radio read, so
// the only fault is the one the case makes.
TEST(FleetLedger, EveryFileThatIsNotAWholeRecordIsAnEntryAndTheScanGoesOn) {
    using enum LedgerProblemKind;
    const DamageCase cases[] = {
        {"truncated manifest",
         [](const NorixLiveReadResult& before, const fs::path&) {
             const std::string text = contentsOf(before.manifestURL);
             replaceContents(before.manifestURL, text.substr(0, text.size() / 2));
             return before.manifestURL;
         },
         unreadable},
        {"manifest without its digest",
         [](const NorixLiveReadResult& before, const fs::path&) {
             std::string text = contentsOf(before.manifestURL);
             // The replaced text is the eight characters of the quoted key, so the record stays
             // valid JSON but lacks its sha256 field.
             text.replace(text.find("\"sha256\""), 8, "\"sha-256\"");
             replaceContents(before.manifestURL, text);
             return before.manifestURL;
         },
         unreadable},
        {"unfinished backup",
         [](const NorixLiveReadResult& before, const fs::path&) {
             // A backup image without its manifest is reported under the image's name as an
             // unfinished backup.
             fs::remove(before.manifestURL);
             return before.backupURL;
         },
         unfinishedBackup},
        {"target without its record",
         [](const NorixLiveReadResult&, const fs::path& pending) {
             fs::remove(pending);
             fs::path target = pending;
             // The target image sits beside its record, named by the record's stem plus
             // -target.norixraw; with the record gone, the image is the file reported.
             target.replace_filename(pending.stem().string() + "-target.norixraw");
             return target;
         },
         targetWithoutRecord},
        {"record without its image",
         [](const NorixLiveReadResult& before, const fs::path&) {
             fs::remove(before.backupURL);
             return before.manifestURL;
         },
         imageMissing},
        {"writable record",
         [](const NorixLiveReadResult&, const fs::path& pending) {
             // Granting the owner write permission alone is enough to be flagged, so the ledger
             // expects record files to be without it.
             fs::permissions(pending, fs::perms::owner_write, fs::perm_options::add);
             return pending;
         },
         writableRecord},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        FleetFolder fleet(folder.path());
        const auto before = fleet.read(RadioModel::zp5ki, "KI0000001");
        const fs::path pending = fleet.write(before);
        fleet.read(RadioModel::zp5k, "5K0000002");

        const fs::path damaged = c.damage(before, pending);
        const FleetLedger ledger = buildFleetLedger({folder.path()});

        EXPECT_THAT(problemsOf(ledger),
                    testing::ElementsAre(testing::Pair(c.kind, damaged.filename().string())));
        // The other radio, and every other record of this one, are still in the ledger.
        EXPECT_EQ(ledger.radios.size(), 2u);
        EXPECT_EQ(summarize(ledger).damagedFiles, 1u);
    }
}

}  // namespace
}  // namespace ferrolink::records
