// diff: two images or plans compared channel by channel and, for images, byte by byte over the
// written configuration; files made by the program's own writers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/byte_buffer.hpp"
#include "formats/plan_file.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/record_file.hpp"
#include "link/backup.hpp"
#include "link/read_ranges.hpp"
#include "model/frequency_text.hpp"
#include "records/compared_input.hpp"
#include "records/input_file_error.hpp"
#include "records/radio_diff.hpp"
#include "records/write_record.hpp"
#include "records_fixture.hpp"
#include "sim/sample_image.hpp"
#include "sim/virtual_clock.hpp"
#include "support/fleet_folder.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::records {
namespace {

namespace fs = std::filesystem;

/// A ZP5K image with its 32 channels, and the same image with some of them changed.
const Bytes& baseImage() {
    // The seed-5 sample image is built once and shared by every test. sampleRecordOffsets is
    // called with the same seed elsewhere in this file, so its offsets point into these bytes.
    static const Bytes image = sim::makeSampleImage({.seed = 5});
    return image;
}

// Decodes the base image as a ZP5K document. Each call returns a fresh vector, so callers can edit
// their copy without affecting other cases.
std::vector<Channel> baseChannels() {
    return RCDCodec::channels(RCDDocument(baseImage(), RadioModel::zp5k));
}

// Returns a reference, so the caller edits the slot in place. A key that matches no channel's
// rcdKey throws std::out_of_range.
Channel& slot(std::vector<Channel>& channels, const std::string& key) {
    for (Channel& channel : channels) {
        if (channel.rcdKey() == key) {
            return channel;
        }
    }
    throw std::out_of_range(key);
}

/// Backups saved as a read saves them, a minute apart.
class Backups {
public:
    // Backups take their time from the virtual clock and land in the temporary folder, so a test
    // controls both the timestamps and the location.
    Backups() {
        context_.clock = &clock_;
        context_.backupFolder = folder_.path();
    }
    // The clock moves a minute before each save, so successive backups in one test carry different
    // times. The returned path is the manifest, which loadComparedInput accepts just as it accepts
    // the raw image.
    fs::path save(const Bytes& image, RadioModel model = RadioModel::zp5k) {
        clock_.advance(std::chrono::minutes(1));
        return NorixSerialReader::saveBackup(image, {"ZP5K · 5K0000001", {}}, "/dev/ttyUSB0",
                                             NorixSerialReader::readAddresses(model), model,
                                             context_)
            .manifestURL;
    }
    fs::path savePlan(const std::string& name, const std::vector<Channel>& channels) {
        // PlanFile::formatOf picks the format from the name's extension, such as .csv or
        // .ferrolink.json. Every plan is written for the ZP5Ki at the clock's wall time.
        const fs::path path = folder_.path() / name;
        writeFileAtomically(path, PlanFile::text(PlanFile::formatOf(path), channels,
                                                 RadioModel::zp5ki, clock_.wallTime()));
        return path;
    }
    const fs::path& folder() const { return folder_.path(); }

private:
    test_support::TempFolder folder_;
    sim::VirtualClock clock_;
    LinkContext context_;
};

// Each path may be a manifest, a raw image or a plan. The first is compared as the before side and
// the second as the after side.
RadioDiff diffOf(const fs::path& a, const fs::path& b) {
    return compareInputs(loadComparedInput(a), loadComparedInput(b));
}

TEST(RadioDiff, ChannelChangesBetweenImagesAndPlans) {
    Backups files;
    auto channels = baseChannels();
    const fs::path base = files.save(baseImage());

    // Each variant copies the unchanged channels and alters exactly one slot, so each case below
    // expects at most one field change.
    auto moved = channels;
    slot(moved, "A4").rxMHz = 462.5625;
    auto toned = channels;
    slot(toned, "A3").txTone = "DCS 023";
    auto digitalTone = channels;
    slot(digitalTone, "D2").rxTone = "None";
    auto analogTone = channels;
    slot(analogTone, "A2").rxTone = "None";
    auto renamed = channels;
    slot(renamed, "D1").name = "Dispatch";
    auto powered = channels;
    slot(powered, "D5").power = PowerLevel::low;

    // These copies keep the original values, so the expected old text can be written without
    // hard-coding it.
    const auto a4 = slot(channels, "A4");
    const auto a3 = slot(channels, "A3");
    const auto a2 = slot(channels, "A2");
    struct Case {
        const char* what;
        fs::path before;
        fs::path after;
        std::vector<FieldChange> changes;
    };
    // An expected change gives the slot key, the channel label, the field name, the before text
    // and the after text. Against an image, power produces no change because an image does not
    // hold it, and neither does a digital slot's tone. An analog slot's tone is written, so it
    // does differ.
    const Case cases[] = {
        {"identical images", base, files.save(baseImage()), {}},
        {"one changed frequency",
         base,
         files.save(RCDCodec::encodeRawRadioImage(baseImage(), moved)),
         {{"A4", "CH A4", "RX MHz", typedMHzText(a4.rxMHz), "462.5625"}}},
        {"a changed tone",
         base,
         files.save(RCDCodec::encodeRawRadioImage(baseImage(), toned)),
         {{"A3", "CH A3", "TX tone", a3.txTone, "DCS 023"}}},
        {"a renamed channel, plan to plan",
         files.savePlan("before.csv", channels),
         files.savePlan("after.ferrolink.json", renamed),
         {{"D1", "CH D1", "Name", "CH D1", "Dispatch"}}},
        {"power, kept by plans only",
         files.savePlan("a.csv", channels),
         files.savePlan("b.csv", powered),
         {{"D5", "CH D5", "Power", "High", "Low"}}},
        {"plan against image, the same channels", files.savePlan("same.csv", channels), base, {}},
        {"plan against image, power is not in an image",
         files.savePlan("low.csv", powered),
         base,
         {}},
        {"plan against image, a digital slot's tone is not written",
         files.savePlan("digital.csv", digitalTone),
         base,
         {}},
        {"plan against image, an analog slot's tone is",
         files.savePlan("analog.csv", analogTone),
         base,
         {{"A2", "CH A2", "RX tone", "None", a2.rxTone}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case alters at most one channel, so channelsDiffering equals the number of
        // changes. Any byte changes fall only in channel fields, or a plan is involved, so no
        // configuration region appears.
        const RadioDiff diff = diffOf(c.before, c.after);
        EXPECT_EQ(diff.changes, c.changes);
        EXPECT_EQ(diff.channelsDiffering, c.changes.size());
        EXPECT_TRUE(diff.configuration.empty());
        EXPECT_EQ(diff.identical(), c.changes.empty());
    }
}

TEST(RadioDiff, SummaryLines) {
    Backups files;
    auto moved = baseChannels();
    slot(moved, "A4").rxMHz = 462.5625;
    const fs::path base = files.save(baseImage());
    const fs::path csv = files.savePlan("plan.csv", baseChannels());
    // Two images mention the configuration. With a plan on one side, the summary speaks only of
    // channels.
    EXPECT_EQ(summaryLine(diffOf(base, files.save(baseImage()))),
              "Identical: the 32 channels and the configuration are the same.");
    EXPECT_EQ(summaryLine(diffOf(csv, base)), "Identical: the 32 channels are the same.");
    EXPECT_EQ(
        summaryLine(diffOf(base, files.save(RCDCodec::encodeRawRadioImage(baseImage(), moved)))),
        "1 of 32 channels differ, 0 configuration regions");
}

/// A plan that leaves a slot out has it blank: the channel is removed, or added the other way.
TEST(RadioDiff, BlankSlotsAreAddedOrRemoved) {
    Backups files;
    auto channels = baseChannels();
    const fs::path full = files.savePlan("full.csv", channels);
    // Comparing full to gap lists A7 as removed, with no field changes. The reverse lists A7 as
    // added and counts it among the differing channels.
    slot(channels, "A7") = Channel::blank(23);
    const fs::path gap = files.savePlan("gap.csv", channels);

    const RadioDiff removed = diffOf(full, gap);
    ASSERT_EQ(removed.removed.size(), 1u);
    EXPECT_EQ(removed.removed[0].rcdKey(), "A7");
    EXPECT_TRUE(removed.changes.empty());
    const RadioDiff added = diffOf(gap, full);
    ASSERT_EQ(added.added.size(), 1u);
    EXPECT_EQ(added.channelsDiffering, 1u);
}

/// Configuration bytes: runs go on across write blocks; the channel fields shown as changes are
/// not counted again, the record bytes no channel shows are.
TEST(RadioDiff, ConfigurationRegions) {
    Backups files;
    Bytes changed = baseImage();
    // Bytes 148 to 153 are six bytes, 0x94 to 0x99. Bytes 890 to 900 cross the write-block
    // boundary at 894 yet must form one region.
    for (std::size_t offset = 148; offset < 154; ++offset) {
        changed[offset] ^= 0xFF;  // the programming timestamp
    }
    for (std::size_t offset = 890; offset <= 900; ++offset) {
        changed[offset] ^= 0xFF;  // across the write blocks' boundary at 894
    }
    auto moved = baseChannels();
    slot(moved, "D3").txMHz = 455.5;
    changed = RCDCodec::encodeRawRadioImage(changed, moved);
    // This is D3's record start in the seed-5 image. Byte 33 past it is not read as a channel
    // field, so flipping it shows as a one-byte configuration region.
    const std::size_t d3 = sim::sampleRecordOffsets({.seed = 5}).at("D3");
    changed[d3 + 33] ^= 0xFF;  // not interpreted, so configuration

    const RadioDiff diff = diffOf(files.save(baseImage()), files.save(changed));
    // Regions are inclusive at both ends: {148, 153} has size 6. D3's new tx frequency appears
    // only as the single channel change and is not counted again as configuration.
    EXPECT_EQ(diff.configuration,
              (std::vector<ConfigurationRegion>{{148, 153}, {890, 900}, {d3 + 33, d3 + 33}}));
    EXPECT_EQ(diff.configuration[0].size(), 6u);
    EXPECT_EQ(regionText(diff.configuration[0]), "0x00094-0x00099");
    EXPECT_EQ(diff.changes.size(), 1u);
    EXPECT_EQ(summaryLine(diff), "1 of 32 channels differ, 3 configuration regions");
}

TEST(RadioDiff, RecordsInAnotherOrder) {
    Backups files;
    // The shuffled image is built from the same seed with its records placed in another order. The
    // diff counts the moved records and does not call the images identical.
    const Bytes shuffled =
        sim::makeSampleImage({.seed = 5, .recordOrder = sim::shuffledRecordOrder(3)});
    const RadioDiff diff = diffOf(files.save(baseImage()), files.save(shuffled));
    EXPECT_GT(diff.recordsMoved, 0u);
    EXPECT_FALSE(diff.identical());
}

TEST(RadioDiff, RadiosOfDifferentModelsAreRefused) {
    Backups files;
    // Both backups hold the same bytes but are saved under different models. Comparing them throws
    // DifferentModelsError, which names both files and both models.
    const fs::path zp5k = files.save(baseImage(), RadioModel::zp5k);
    const fs::path zp5ki = files.save(baseImage(), RadioModel::zp5ki);
    try {
        diffOf(zp5k, zp5ki);
        FAIL() << "compared";
    } catch (const DifferentModelsError& error) {
        EXPECT_EQ(std::string(error.what()),
                  zp5k.string() + " is of a ZP5K and " + zp5ki.string() +
                      " of a ZP5Ki: radios of different models cannot be compared.");
    }
    // A plan suits either model.
    EXPECT_TRUE(diffOf(files.savePlan("plan.ferrolink.json", baseChannels()), zp5ki).identical());
}

/// What a write changed: its before-backup against its target, each still as recorded.
TEST(RadioDiff, TheTwoSidesOfAWrite) {
    test_support::TempFolder folder;
    test_support::FleetFolder fleet(folder.path());
    // The fleet reads a radio, writes that backup back and verifies it. The verify report's write
    // record names the before-backup and the target, and loadWriteSides loads both as compared
    // inputs.
    const auto before = fleet.read(RadioModel::zp5ki, "Ki0000001");
    fleet.write(before);
    const fs::path report = fleet.verify(before);
    const WriteRecord record = readWriteRecord(report);
    const auto [from, to] = loadWriteSides(record);
    EXPECT_EQ(from.file, before.backupURL);
    EXPECT_EQ(to.file, record.target);
    EXPECT_EQ(to.model, RadioModel::zp5ki);
    EXPECT_EQ(*to.image, test_support::FleetFolder::target(RadioModel::zp5ki));
    EXPECT_FALSE(compareInputs(from, to).identical());
    ASSERT_TRUE(writeTimeOf(record));
    // The write time taken from the record is earlier than the record's own time.
    EXPECT_LT(*writeTimeOf(record), record.time);

    // Flipping one byte of the recorded target makes loadWriteSides throw InputFileError, so a
    // target changed after the write is refused rather than compared. replaceContents lifts the
    // read-only mode to allow the change.
    Bytes damaged = *to.image;
    damaged[5000] ^= 1;
    test_fixture::replaceContents(record.target, std::string(damaged.begin(), damaged.end()));
    EXPECT_THROW(loadWriteSides(record), InputFileError);
}

/// The image of a radio that a write stopped part-way: the records of `keys` no longer found.
Bytes withoutRecords(const std::vector<std::string>& keys) {
    Bytes image = baseImage();
    for (const std::string& key : keys) {
        // Each key's record gets 0xFF at its first byte, so the decoder no longer finds that
        // record.
        image[sim::sampleRecordOffsets({.seed = 5}).at(key)] = 0xFF;
    }
    return image;
}

/// A backup (its manifest holds the image's SHA-256) whose image lacks channel records is
/// compared where both sides hold the channel; the slots it lacks are named, not compared.
TEST(RadioDiff, ImagesThatLackChannelRecords) {
    Backups files;
    auto moved = baseChannels();
    slot(moved, "A4").rxMHz = 462.5625;
    const fs::path changed = files.save(RCDCodec::encodeRawRadioImage(baseImage(), moved));
    // Lacking D3 and A1 leaves 30 slots compared. The two cleared bytes show as two configuration
    // regions when compared with an image.
    const fs::path partial = files.save(withoutRecords({"D3", "A1"}));
    std::vector<std::string> allSlots;
    for (const Channel& channel : baseChannels()) {
        allSlots.push_back(channel.rcdKey());
    }
    const fs::path none = files.save(withoutRecords(allSlots));
    struct Case {
        const char* what;
        fs::path before;
        fs::path after;
        std::size_t changes;
        std::string summary;
        std::string unreadable;
    };
    // With no records at all, the 32 cleared bytes and A4's changed frequency give 33 regions.
    // Against a plan, the summary omits configuration.
    const Case cases[] = {
        {"a changed channel beside two unreadable slots", partial, changed, 1,
         "1 of 30 channels compared differ, 2 configuration regions",
         "No channel record in From, not compared: D3, A1"},
        {"the other way round", changed, partial, 1,
         "1 of 30 channels compared differ, 2 configuration regions",
         "No channel record in To, not compared: D3, A1"},
        {"the same bytes are not called identical", partial,
         files.save(withoutRecords({"D3", "A1"})), 0,
         "0 of 30 channels compared differ, 0 configuration regions",
         "No channel record in From, not compared: D3, A1; in To: D3, A1"},
        // The 32 cleared bytes, and A4's new frequency, which no channel shows now.
        {"no channel record at all", none, changed, 0,
         "No channel was read on both sides, 33 configuration regions",
         "No channel record in From, not compared: D1-D16, A1-A16"},
        {"a plan against a partial image", files.savePlan("plan.csv", moved), partial, 1,
         "1 of 30 channels compared differ", "No channel record in To, not compared: D3, A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RadioDiff diff = diffOf(c.before, c.after);
        EXPECT_EQ(diff.changes.size(), c.changes);
        // Unreadable slots are not reported as added or removed. Moved records are counted only
        // among records both sides hold. A diff with unreadable slots is never identical, even
        // over the same bytes.
        EXPECT_TRUE(diff.added.empty() && diff.removed.empty()) << "an unread slot is not blank";
        EXPECT_EQ(diff.recordsMoved, 0u) << "only the records both hold are placed";
        EXPECT_FALSE(diff.identical());
        EXPECT_EQ(summaryLine(diff), c.summary);
        EXPECT_EQ(unreadableLine(diff, "From", "To"), c.unreadable);
    }
    // When both sides hold every record, unreadableLine returns the empty string.
    EXPECT_EQ(unreadableLine(diffOf(changed, changed), "From", "To"), "");
}

TEST(RadioDiff, SlotsText) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"D7"}, "D7"},
        {{"D1", "D2", "D3"}, "D1-D3"},
        {{"D1", "D3"}, "D1, D3"},
        {{"D15", "D16", "A1", "A2"}, "D15-D16, A1-A2"},
        {{"A9", "A10", "A11", "A16"}, "A9-A11, A16"},
    };
    for (const auto& [keys, text] : cases) {
        // Keys that run on in the list join as first-last, and other keys are separated by commas.
        // For example, A9, A10, A11, A16 gives "A9-A11, A16", and D16 followed by A1 ends a run.
        EXPECT_EQ(slotsText(keys), text);
    }
}

TEST(RadioDiff, FilesThatCannotBeCompared) {
    Backups files;
    const fs::path manifest = files.save(baseImage());
    // The backup's raw image sits beside its manifest, with the same stem and the .norixraw
    // extension.
    const fs::path image = fs::path(manifest).replace_extension(".norixraw");
    const fs::path shortImage = files.folder() / "short.norixraw";
    writeRecordFile(shortImage, Bytes(1000, 0xFF));
    Bytes renamed = baseImage();
    // Renaming D1 at its record offset leaves 31 recognizable records, and the loader requires 32.
    writeASCII(renamed, "Dispatch", 32, sim::sampleRecordOffsets({.seed = 5}).at("D1"));
    const fs::path undecodable = files.folder() / "ZP5K-renamed.norixraw";
    writeRecordFile(undecodable, renamed);
    Bytes damaged = baseImage();
    damaged[7] ^= 1;
    test_fixture::replaceContents(image, std::string(damaged.begin(), damaged.end()));

    const std::pair<fs::path, std::string> cases[] = {
        {shortImage,
         shortImage.string() + ": not a complete radio image (1000 bytes; an image has 130,000)."},
        {undecodable, undecodable.string() +
                          ": Only 31 recognizable channel records were found; 32 are required "
                          "for safe translation."},
        {manifest, image.string() + ": no longer holds the bytes its record took the SHA-256 of."},
        {image, image.string() + ": no longer holds the bytes its record took the SHA-256 of."},
    };
    for (const auto& [file, text] : cases) {
        try {
            loadComparedInput(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const InputFileError& error) {
            EXPECT_EQ(error.what(), text);
        }
    }
    // A missing file fails with a filesystem error rather than InputFileError.
    EXPECT_THROW(loadComparedInput(files.folder() / "ZP5K-none.norixraw"), fs::filesystem_error);
}

}  // namespace
}  // namespace ferrolink::records
