// A write saved for verification by a later run comes back exactly as it was saved, and a record
// whose files changed since is refused.

#include "programming/pending_record.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "formats/file_kind_error.hpp"
#include "formats/file_reading.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "programming/pending_record_error.hpp"
#include "support/file_contents.hpp"
#include "support/non_regular_files.hpp"
#include "support/printers.hpp"
#include "support/simulated_link.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

namespace fs = std::filesystem;
using test_support::SimulatedLink;

// The port path passed to every read, write and save here; a saved record must hold it under
// "source_port".
const std::string cablePath = "/dev/ttyUSB0";

// Reads the radio first and passes that read as the "before" state of a company write with
// announcements off. The pending verification it returns carries both the before backup and the
// target that the record tests save.
NorixPendingVerification companyWrite(RadioModel model, SimulatedLink& link) {
    const auto before = readRadio(cablePath, model, link.context);
    return writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::off, link.context);
}

// Runs each parameterized record test once per model, named by the model's raw value.
class PendingRecordTest : public testing::TestWithParam<RadioModel> {};

INSTANTIATE_TEST_SUITE_P(Models, PendingRecordTest,
                         testing::Values(RadioModel::zp5ki, RadioModel::zp5k),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

// Saves a record, then checks the file names, the file contents, the read-only modes and the JSON
// keys. Loading the record must give back the same value, and that value must still verify against
// the radio.
TEST_P(PendingRecordTest, ComesBackAsSavedAndStillVerifies) {
    SimulatedLink link(GetParam());
    const auto pending = companyWrite(GetParam(), link);
    const fs::path record = savePendingVerification(pending, cablePath, link.context);

    // Both files are named from the before backup's stem: a stem S gives S-pending.json and
    // S-pending-target.norixraw in the backups folder.
    const std::string stem = pending.before.backupURL.stem().string();
    EXPECT_EQ(record, link.backups.path() / (stem + "-pending.json"));
    const fs::path target = link.backups.path() / (stem + "-pending-target.norixraw");
    EXPECT_EQ(test_support::contentsOf(target), pending.target);
    // Both files are saved with mode 0444, so nobody may write them; the moved-folder test must
    // add owner write permission before it can overwrite the target.
    EXPECT_EQ(test_support::modeOf(record), 0444u);
    EXPECT_EQ(test_support::modeOf(target), 0444u);

    // The record is read with a cap of 1 << 20 bytes (1 MiB) before it is parsed.
    const auto json = nlohmann::json::parse(readFileText(record, 1 << 20));
    EXPECT_EQ(json["source_port"], cablePath);
    EXPECT_EQ(json["verification_result"], "pending");
    EXPECT_EQ(json["program_target"], target.string());

    const auto loaded = loadPendingVerification(record);
    EXPECT_EQ(loaded, pending);

    // The radio is power-cycled, and the verification runs from the loaded record rather than the
    // in-memory one.
    link.radio().powerCycle();
    const auto verified = verifyCompanyWrite(cablePath, loaded, link.context);
    EXPECT_EQ(verified.channels, pending.channels);
}

// The optional slot order is cleared before saving, so the record must round-trip with it still
// absent.
TEST(PendingRecordTest, WithoutASlotOrderComesBackWithout) {
    SimulatedLink link(RadioModel::zp5k);
    auto pending = companyWrite(RadioModel::zp5k, link);
    pending.expectedPhysicalLayout.reset();
    const fs::path record = savePendingVerification(pending, cablePath, link.context);
    EXPECT_EQ(loadPendingVerification(record), pending);
    // A second save of the same write never replaces the first.
    EXPECT_THROW(savePendingVerification(pending, cablePath, link.context), fs::filesystem_error);
}

/// A saved record, then one change to it or its files.
class DamagedRecordTest : public testing::Test {
protected:
    // Each test starts from one real company write on a ZP5K, saved as a record, and its parsed
    // JSON in `document`. The test edits that document and loads a copy, which leaves the saved
    // record itself untouched.
    DamagedRecordTest() : link(RadioModel::zp5k) {
        pending = companyWrite(RadioModel::zp5k, link);
        record = savePendingVerification(pending, cablePath, link.context);
        document = nlohmann::json::parse(readFileText(record, 1 << 20));
    }

    /// Loads a copy of the record with `document` as its text.
    void expectRefused(PendingRecordError::Kind kind, const std::string& text) {
        // The copy is removed and rewritten on each call, so one test can have several documents
        // refused in turn.
        const fs::path copy = link.backups.path() / "copy-pending.json";
        fs::remove(copy);
        std::ofstream(copy) << document.dump(2);
        // A load that returns is a failure. Only PendingRecordError is caught, so any other
        // exception escapes and fails the test.
        try {
            loadPendingVerification(copy);
            ADD_FAILURE() << "loaded";
        } catch (const PendingRecordError& error) {
            EXPECT_EQ(error.kind(), kind);
            EXPECT_EQ(error.what(), text);
        }
    }

    // Builds the exact message for a malformed key, naming the copy's path; for example, "model"
    // gives "...cannot be used: its \"model\" is missing or not valid."
    std::string refusal(const std::string& key) {
        return "The pending-verification record " +
               (link.backups.path() / "copy-pending.json").string() + " cannot be used: its \"" +
               key + "\" is missing or not valid.";
    }

    // Declared before the other fields so it is constructed first; the constructor body uses it to
    // fill pending, record and document.
    SimulatedLink link;
    NorixPendingVerification pending;
    fs::path record;
    nlohmann::json document;
};

// Each pair sets one key to a wrong value, such as an unknown model, null, a number where a path
// belongs, the count as text, a negative count or an empty plan. The test then erases that key.
// Both documents must be refused as malformed, with that key named.
TEST_F(DamagedRecordTest, RefusesMissingAndWrongValues) {
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"model", "ZP6"},
        {"model", nullptr},
        {"before_backup", 5},
        {"write_blocks_acknowledged", "630"},
        {"write_blocks_acknowledged", -1},
        {"expected_physical_layout", "D1"},
        {"plan", nlohmann::json::array()},
    };
    // Restoring the saved document before each case keeps only one key wrong at a time; otherwise
    // the key erased by the previous case would still be missing.
    const nlohmann::json saved = document;
    for (const auto& [key, value] : cases) {
        document = saved;
        document[key] = value;
        expectRefused(PendingRecordError::Kind::malformed, refusal(key));
        document.erase(key);
        expectRefused(PendingRecordError::Kind::malformed, refusal(key));
    }
}

// A changed file is put in place of the target and then of the before backup. Either way, its
// SHA-256 no longer matches the one recorded, so the load must fail with digestMismatch naming the
// changed file.
TEST_F(DamagedRecordTest, RefusesATargetOrBackupThatChanged) {
    const fs::path changed = link.backups.path() / "changed.norixraw";
    Bytes bytes = pending.target;
    // Flipping all eight bits of byte 1000 makes sure the content differs from the saved target.
    bytes[1000] ^= 0xFF;
    std::ofstream(changed, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string text = "The file " + changed.string() +
                             " no longer matches the SHA-256 in its pending-verification record.";
    const nlohmann::json saved = document;
    for (const char* key : {"program_target", "before_backup"}) {
        document = saved;
        document[key] = changed.string();
        expectRefused(PendingRecordError::Kind::digestMismatch, text);
    }
}

// Covers three failures: truncated JSON is refused as "not a JSON object", a missing record raises
// filesystem_error, and a record whose target file does not exist also raises filesystem_error.
TEST_F(DamagedRecordTest, NotJSONOrAMissingFile) {
    const fs::path garbage = link.backups.path() / "garbage.json";
    std::ofstream(garbage) << "{\"model\": ";
    try {
        loadPendingVerification(garbage);
        ADD_FAILURE() << "loaded";
    } catch (const PendingRecordError& error) {
        EXPECT_EQ(error.what(), "The pending-verification record " + garbage.string() +
                                    " cannot be used: it is not a JSON object.");
    }
    EXPECT_THROW(loadPendingVerification(link.backups.path() / "none.json"), fs::filesystem_error);
    // Only the target path is changed here, so the load gets far enough to look for the target
    // file.
    document["program_target"] = (link.backups.path() / "gone.norixraw").string();
    const fs::path copy = link.backups.path() / "copy-pending.json";
    std::ofstream(copy) << document.dump(2);
    EXPECT_THROW(loadPendingVerification(copy), fs::filesystem_error);
}

// An extra key holding eight nested arrays gets the same refusal as text that does not parse, even
// though every required key is still valid.
TEST_F(DamagedRecordTest, NestedFarDeeperThanARecordIsRefused) {
    document["notes"] = nlohmann::json::parse("[[[[[[[[1]]]]]]]]");
    expectRefused(PendingRecordError::Kind::malformed,
                  "The pending-verification record " +
                      (link.backups.path() / "copy-pending.json").string() +
                      " cannot be used: it is not a JSON object.");
}

// For each non-regular file kind, the load must fail with FileKindError::notRegular, both when the
// file is named as the record and when a valid record names it as "program_target".
TEST_F(DamagedRecordTest, ARecordOrItsTargetThatIsNoRegularFileFailsAtOnce) {
    const auto oddFiles = test_support::makeNonRegularFiles(link.backups.path(), "pending.json");
    for (const auto& odd : oddFiles) {
        try {
            loadPendingVerification(odd.path);
            ADD_FAILURE() << odd.kind << " loaded";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), FileKindError::notRegular) << odd.kind;
        }
        // Each iteration overwrites "program_target", so every kind is tried on its own.
        document["program_target"] = odd.path.string();
        const fs::path copy = link.backups.path() / "copy-pending.json";
        fs::remove(copy);
        std::ofstream(copy) << document.dump(2);
        try {
            loadPendingVerification(copy);
            ADD_FAILURE() << odd.kind << " target loaded";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), FileKindError::notRegular) << odd.kind;
            // For the target case, path1 must name the odd file, not the record that pointed to
            // it.
            EXPECT_EQ(error.path1(), odd.path);
        }
    }
}

/// A record named from its own folder, holding paths relative to it, comes back with absolute
/// paths, so that what is named from them (the read-back, the report) is named absolutely too.
TEST_F(DamagedRecordTest, PathsComeBackAbsolute) {
    // The three path keys are cut to bare file names, and the record is written into the backups
    // folder, so the names resolve only from there.
    const fs::path folder = link.backups.path();
    document["before_backup"] = pending.before.backupURL.filename().string();
    document["before_manifest"] = pending.before.manifestURL.filename().string();
    document["program_target"] =
        fs::path(document["program_target"].get<std::string>()).filename().string();
    std::ofstream(folder / "relative-pending.json") << document.dump(2);

    // The working directory is saved and restored after EXPECT_NO_THROW, which does not abort, so
    // a failed load cannot leave a changed directory behind for later tests.
    const fs::path working = fs::current_path();
    fs::current_path(folder);
    NorixPendingVerification loaded;
    EXPECT_NO_THROW(loaded = loadPendingVerification("relative-pending.json"));
    fs::current_path(working);
    // Equality with `pending` includes the paths, so each relative name must come back as the
    // absolute path in the backups folder.
    EXPECT_EQ(loaded, pending);
    EXPECT_EQ(loaded.before.backupURL, pending.before.backupURL);
    EXPECT_TRUE(loaded.before.manifestURL.is_absolute());
}

/// A record written before records held the identity's digest loads without one; a digest that is
/// not one is refused.
TEST_F(DamagedRecordTest, TheIdentityDigestIsOptionalButNeverWrong) {
    // The digest is 64 characters long; the values below are refused, including 64 characters of
    // the right length made of 'A'.
    EXPECT_EQ(document["radio_identity_sha256"], pending.before.identityDigest);
    EXPECT_EQ(pending.before.identityDigest.size(), 64u);
    for (const nlohmann::json& value :
         {nlohmann::json(5), nlohmann::json("V2.14.07"), nlohmann::json(std::string(64, 'A'))}) {
        document["radio_identity_sha256"] = value;
        expectRefused(PendingRecordError::Kind::malformed, refusal("radio_identity_sha256"));
    }
    // With the key erased, the record loads with an empty digest, while the identity text still
    // comes back.
    document.erase("radio_identity_sha256");
    const fs::path old = link.backups.path() / "old-pending.json";
    std::ofstream(old) << document.dump(2);
    const auto loaded = loadPendingVerification(old);
    EXPECT_EQ(loaded.before.identityDigest, "");
    EXPECT_EQ(loaded.before.radioIdentity, pending.before.radioIdentity);
}

/// A backup folder moved or copied elsewhere: the record's absolute paths name nothing, and its
/// files are taken from beside it, each image only with the SHA-256 the record holds.
TEST_F(DamagedRecordTest, AMovedFolderIsReadFromBesideTheRecord) {
    // The backups folder is copied to a folder whose name contains a space, and the original is
    // deleted. The record's absolute paths then name nothing, and its files must be found beside
    // it, with paths rebased onto the new folder.
    const test_support::TempFolder elsewhere;
    const fs::path moved = elsewhere.path() / "copied stick";
    fs::copy(link.backups.path(), moved);
    fs::remove_all(link.backups.path());
    const fs::path movedRecord = moved / record.filename();

    const auto loaded = loadPendingVerification(movedRecord);
    EXPECT_EQ(loaded.target, pending.target);
    EXPECT_EQ(loaded.before.rawData, pending.before.rawData);
    EXPECT_EQ(loaded.before.backupURL, moved / pending.before.backupURL.filename());
    EXPECT_EQ(loaded.before.manifestURL, moved / pending.before.manifestURL.filename());

    // A file of that name with other bytes is not the recorded one.
    const fs::path target =
        moved / (pending.before.backupURL.stem().string() + "-pending-target.norixraw");
    // The target was saved as 0444, so owner write permission is added before it is truncated and
    // rewritten with one byte flipped.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    Bytes bytes = pending.target;
    bytes[1000] ^= 0xFF;
    std::ofstream(target, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    try {
        loadPendingVerification(movedRecord);
        ADD_FAILURE() << "loaded";
    } catch (const PendingRecordError& error) {
        EXPECT_EQ(error.kind(), PendingRecordError::Kind::digestMismatch);
        EXPECT_EQ(error.what(), "The file " + target.string() +
                                    " no longer matches the SHA-256 in its pending-verification "
                                    "record.");
    }
    // And one that is not there either is named by the path the record holds.
    fs::remove(target);
    try {
        loadPendingVerification(movedRecord);
        ADD_FAILURE() << "loaded";
    } catch (const fs::filesystem_error& error) {
        // The record's "program_target" is still the absolute path in the deleted original folder.
        EXPECT_EQ(error.path1(), document["program_target"].get<std::string>());
    }
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
