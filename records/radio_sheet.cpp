/*
 * Builds the radio sheet of a verified write from its program report. It reads the write record,
 * loads the before-backup, the target and the read-back, copies the record's facts into a
 * RadioSheet, compares the before-backup with the target, and names each file with the SHA-256 of
 * its image. sheetTime formats a time for the sheet in the local zone.
 */
#include "records/radio_sheet.hpp"

#include <ctime>

#include "formats/digest.hpp"
#include "records/compared_input.hpp"
#include "records/identity_fields.hpp"
#include "records/input_file_error.hpp"
#include "records/write_record.hpp"

namespace ferrolink::records {

RadioSheet radioSheetOf(const std::filesystem::path& report) {
    const WriteRecord record = readWriteRecord(report);
    // Only a program report goes on: a pending record means the write has not been verified yet,
    // so there is no read-back to name.
    if (record.kind != RecordFileKind::report) {
        throw InputFileError(report.string() +
                             ": a write awaiting its verification; a radio sheet is made from the "
                             "program report of a verified write.");
    }
    // The two sides of the write come from the record; the read-back after the power cycle is
    // loaded on its own from the path the report names.
    const auto [before, target] = loadWriteSides(record);
    const ComparedInput after = loadComparedInput(*record.afterBackup);

    RadioSheet sheet;
    sheet.report = report;
    sheet.model = record.model;
    sheet.identity = record.identity;
    const IdentityFields fields = identityFields(record.identity);
    sheet.serial = fields.serial;
    sheet.firmware = fields.firmware;
    sheet.written = writeTimeOf(record);
    sheet.verified = record.time;
    sheet.result = record.result;
    sheet.acknowledgedBlocks = record.acknowledgedBlocks;
    // A report that holds no count of verified channels shows 0.
    sheet.verifiedChannels = record.verifiedChannels.value_or(0);
    sheet.channels = target.channels;
    // The changes are the before-backup against the target, not against the read-back, so the
    // sheet shows what the write was meant to change.
    sheet.changes = compareInputs(before, target);
    // The read-back's digest is left empty when its input holds no image.
    sheet.files = {
        {"Backup before the write", record.beforeBackup, sha256Hex(*before.image)},
        {"Target as written", record.target, sha256Hex(*target.image)},
        {"Read-back after the power cycle", *record.afterBackup,
         after.image ? sha256Hex(*after.image) : std::string()},
    };
    return sheet;
}

std::string sheetTime(WallTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r converts to the local zone, so %Z gives that zone's abbreviation and the same
    // instant reads differently on machines in other zones.
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M %Z", &local);
    return text;
}

}  // namespace ferrolink::records
