/*
 * Drives the program's own record writers to fill one backup folder with a fleet's history,
 * through a LinkContext whose clock is this object's virtual clock. Reads save a backup of a fixed
 * sample image per model. write and restore store a pending record through savePending. verify and
 * verifyRestore go through saveReport, which saves an after-read of the written image and then the
 * program report. Each save is preceded by a one-minute clock step, so records made in sequence
 * get distinct times.
 */
#include "support/fleet_folder.hpp"

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/backup.hpp"
#include "link/identity.hpp"
#include "link/read_ranges.hpp"
#include "programming/pending_record.hpp"
#include "programming/program_report.hpp"
#include "sim/radio_frames.hpp"
#include "sim/sample_image.hpp"

namespace ferrolink::test_support {

namespace {

// Both images are built once, on the first call, and shared by every FleetFolder; any model other
// than zp5k gets the zp5ki image.
const Bytes& sampleImage(RadioModel model) {
    static const Bytes zp5k = sim::makeSampleImage({.seed = 11});
    static const Bytes zp5ki = sim::makeSampleImage({.seed = 12});
    return model == RadioModel::zp5k ? zp5k : zp5ki;
}

}  // namespace

// The context points at this object's own clock_, so every save below reads the time this fixture
// advances.
FleetFolder::FleetFolder(std::filesystem::path folder, WallTime start) : clock_(start) {
    context_.clock = &clock_;
    context_.backupFolder = std::move(folder);
}

std::string FleetFolder::identity(RadioModel model, const std::string& serial) {
    return exactIdentity(model, serial).text;
}

// Both parts come from the same simulated identity frame: the printable text and the digest that
// records store with it.
RadioIdentity FleetFolder::exactIdentity(RadioModel model, const std::string& serial) {
    const Bytes frame = sim::RadioFrames::identityFrame(model, serial);
    return {NorixSerialReader::printableIdentity(frame), NorixSerialReader::identityDigest(frame)};
}

const Bytes& FleetFolder::target(RadioModel model) {
    static const Bytes zp5k = sim::makeSampleImage({.seed = 21});
    static const Bytes zp5ki = sim::makeSampleImage({.seed = 22});
    return model == RadioModel::zp5k ? zp5k : zp5ki;
}

NorixLiveReadResult FleetFolder::read(RadioModel model, const std::string& serial,
                                      const std::string& port) {
    // This overload builds the frame from the serial and forwards it, so both overloads save the
    // same record for the same radio.
    return read(model, sim::RadioFrames::identityFrame(model, serial), port);
}

NorixLiveReadResult FleetFolder::read(RadioModel model, const Bytes& identityFrame,
                                      const std::string& port) {
    clock_.advance(std::chrono::minutes(1));
    const RadioIdentity identity{NorixSerialReader::printableIdentity(identityFrame),
                                 NorixSerialReader::identityDigest(identityFrame)};
    // Every read of a model saves the same sample image; radios differ only in their identity.
    return NorixSerialReader::saveBackup(sampleImage(model), identity, port,
                                         NorixSerialReader::readAddresses(model), model, context_);
}

NorixLiveReadResult FleetFolder::readHolding(RadioModel model, const std::string& serial,
                                             const Bytes& image) {
    clock_.advance(std::chrono::minutes(1));
    // Unlike read, the saved image is the caller's, and the port is always "/dev/ttyUSB0".
    return NorixSerialReader::saveBackup(image, exactIdentity(model, serial), "/dev/ttyUSB0",
                                         NorixSerialReader::readAddresses(model), model, context_);
}

std::filesystem::path FleetFolder::write(const NorixLiveReadResult& before,
                                         const std::string& port) {
    // A write records the model's fixed target and an empty restored-backup path.
    return savePending(before, target(before.model), {}, port);
}

std::filesystem::path FleetFolder::verify(const NorixLiveReadResult& before,
                                          const std::string& port) {
    // The after-read inside saveReport holds exactly the target, so the report compares before
    // with what was written.
    return saveReport(before, target(before.model), WriteKind::program, port);
}

std::filesystem::path FleetFolder::restore(const NorixLiveReadResult& before,
                                           const NorixLiveReadResult& backup,
                                           const std::string& port) {
    // A restore writes the backup's raw image and records that backup's URL as the one restored.
    return savePending(before, backup.rawData, backup.backupURL, port);
}

std::filesystem::path FleetFolder::verifyRestore(const NorixLiveReadResult& before,
                                                 const NorixLiveReadResult& backup,
                                                 const std::string& port) {
    return saveReport(before, backup.rawData, WriteKind::restore, port);
}

std::filesystem::path FleetFolder::savePending(const NorixLiveReadResult& before,
                                               const Bytes& written,
                                               const std::filesystem::path& restoredBackup,
                                               const std::string& port) {
    clock_.advance(std::chrono::minutes(1));
    NorixPendingVerification pending;
    pending.before = before;
    pending.target = written;
    // The channel list is decoded from the written image, read as a document of before's model.
    pending.channels = RCDCodec::channels(RCDDocument(pending.target, before.model));
    pending.acknowledgedBlocks = 630;
    pending.restoredBackup = restoredBackup;
    return NorixSerialReader::savePendingVerification(pending, port, context_);
}

std::filesystem::path FleetFolder::saveReport(const NorixLiveReadResult& before,
                                              const Bytes& written, WriteKind kind,
                                              const std::string& port) {
    clock_.advance(std::chrono::minutes(1));
    // The after-read keeps before's identity, so it counts as the same radio; with the step below,
    // a verify moves the clock two minutes, and the report's time follows its read.
    const NorixLiveReadResult after = NorixSerialReader::saveBackup(
        written, before.identity(), port, NorixSerialReader::readAddresses(before.model),
        before.model, context_);
    clock_.advance(std::chrono::minutes(1));
    return NorixSerialReader::saveProgramReport(before, after, written, 630, 32, context_, kind);
}

}  // namespace ferrolink::test_support
