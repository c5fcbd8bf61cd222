/*
 * Turns a file named for comparison into a ComparedInput. A record file leads to the image it
 * names, a raw image or target copy leads to itself with the record beside it, and anything else
 * is read as a plan. Every image goes through loadImageInput, which checks its size and any
 * recorded SHA-256 and then decodes it. A matching digest lets an image that does not decode whole
 * still be taken, slot by slot. loadWriteSides uses the same loading for both sides of one write
 * record.
 */
#include "records/compared_input.hpp"

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"
#include "formats/plan_file.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "formats/rcd_error.hpp"
#include "records/input_file_error.hpp"
#include "records/record_document.hpp"
#include "records/record_names.hpp"
#include "records/write_record.hpp"

namespace ferrolink::records {

namespace {

namespace fs = std::filesystem;

/// What the record beside an image tells of it: the image's model and SHA-256.
struct ImageRecord {
    std::optional<RadioModel> model;
    std::optional<std::string> digest;
};

/// The record of the image `image` named `name`, when it is there and can be read; an image
/// named alone is compared all the same, its model then told by its name.
ImageRecord recordBeside(const fs::path& image, const RecordFileName& name) {
    const fs::path partner = image.parent_path() / partnerName(name);
    const auto partnerKind = classifyRecordFileName(partner.filename().string());
    // The fallback when no usable record is found: the model comes from the image's name and there
    // is no digest, so the image must then decode whole.
    ImageRecord found{modelOfFileName(image.filename().string()), std::nullopt};
    if (!partnerKind || !fs::exists(partner)) {
        return found;
    }
    try {
        const RecordDocument document = readRecordDocument(partner, *partnerKind);
        return {document.model, document.event.imageDigest};
    } catch (const RecordReadError&) {
        return found;
    }
}

}  // namespace

ComparedInput loadImageInput(const fs::path& file, std::optional<RadioModel> model,
                             const std::optional<std::string>& digest) {
    ComparedInput input;
    input.file = file;
    input.model = model;
    // The image size is passed as the read's limit; the exact length is still checked just below.
    Bytes image = readFileBytes(file, radioImageSize);
    if (image.size() != radioImageSize) {
        throw InputFileError(file.string() + ": not a complete radio image (" +
                             std::to_string(image.size()) + " bytes; an image has 130,000).");
    }
    if (digest && sha256Hex(image) != *digest) {
        throw InputFileError(file.string() +
                             ": no longer holds the bytes its record took the SHA-256 of.");
    }
    try {
        // An image whose model nothing tells is decoded as a ZP5K.
        const RCDDocument document(image, model.value_or(RadioModel::zp5k));
        input.channels = RCDCodec::channels(document);
    } catch (const RCDError& error) {
        // Only a record's SHA-256 says these bytes are what a radio held; without one, an image
        // that does not decode may be anything.
        if (!digest) {
            throw InputFileError(file.string() + ": " + error.what());
        }
        // With a matching digest, the channel records the scan can find are kept; each slot whose
        // key it did not find is listed in unreadableSlots so that slot is not compared.
        const auto records = RCDCodec::scanRecords(image);
        input.channels = RCDCodec::channels(records);
        for (const Channel& channel : input.channels) {
            if (!records.contains(channel.rcdKey())) {
                input.unreadableSlots.push_back(channel.rcdKey());
            }
        }
    }
    input.image = std::move(image);
    return input;
}

ComparedInput loadComparedInput(const fs::path& file) {
    const auto name = classifyRecordFileName(file.filename().string());
    if (name) {
        switch (name->kind) {
            case RecordFileKind::backupManifest: {
                const BackupRecord backup = readBackupRecord(file);
                ComparedInput input = loadImageInput(backup.image, backup.model, backup.digest);
                // The result names the record file the user gave, not the image it points to.
                input.file = file;
                return input;
            }
            case RecordFileKind::pendingRecord:
            case RecordFileKind::report: {
                const WriteRecord record = readWriteRecord(file);
                ComparedInput input =
                    loadImageInput(record.target, record.model, record.targetDigest);
                input.file = file;
                return input;
            }
            case RecordFileKind::backupImage:
            case RecordFileKind::pendingTarget:
            case RecordFileKind::reportTarget: {
                const ImageRecord record = recordBeside(file, *name);
                // A raw image or target copy is checked against the record beside it when that
                // record can be read.
                return loadImageInput(file, record.model, record.digest);
            }
        }
    }
    // A raw image without a recognised record name has no digest, so it must decode whole.
    if (file.extension() == ".norixraw") {
        return loadImageInput(file, modelOfFileName(file.filename().string()), std::nullopt);
    }
    ComparedInput input;
    input.file = file;
    input.channels = PlanFile::read(file).channels;
    return input;
}

std::pair<ComparedInput, ComparedInput> loadWriteSides(const WriteRecord& record) {
    ComparedInput before = loadComparedInput(record.beforeBackup);
    if (!before.image) {
        throw InputFileError(record.record.string() + ": its \"before_backup\" " +
                             record.beforeBackup.string() + " is not a radio image.");
    }
    // The before-backup was already checked against whatever record it has of its own; this also
    // checks it against the digest the write record took.
    if (record.beforeDigest && sha256Hex(*before.image) != *record.beforeDigest) {
        throw InputFileError(record.beforeBackup.string() +
                             ": no longer holds the bytes its record took the SHA-256 of.");
    }
    // The target is loaded straight from the write record's path, model and digest.
    ComparedInput after = loadImageInput(record.target, record.model, record.targetDigest);
    return {std::move(before), std::move(after)};
}

}  // namespace ferrolink::records
