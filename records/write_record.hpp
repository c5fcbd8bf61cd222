#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/time_text.hpp"
#include "model/radio_model.hpp"
#include "records/record_names.hpp"

namespace ferrolink::records {

/// A write as its record tells it: a pending-verification record (a write awaiting its
/// verification) or a program report (a verified write).
struct WriteRecord {
    std::filesystem::path record;
    /// RecordFileKind::pendingRecord or RecordFileKind::report.
    RecordFileKind kind = RecordFileKind::report;
    RadioModel model = RadioModel::zp5k;
    std::string identity;
    /// "created_at": when the write was made (pending record) or verified (report).
    WallTime time{};
    /// "verification_result": "pending" or "passed".
    std::string result;
    /// The files the record names, found as described at readWriteRecord.
    std::filesystem::path beforeBackup;
    std::filesystem::path target;
    /// Reports only: the backup of the verification read.
    std::optional<std::filesystem::path> afterBackup;
    /// The SHA-256 of the target, and of the before-backup where the record holds it.
    std::string targetDigest;
    std::optional<std::string> beforeDigest;
    std::int64_t acknowledgedBlocks = 0;
    /// Reports only: the channels decoded from the verification read.
    std::optional<std::int64_t> verifiedChannels;
};

/// Reads the pending-verification record or program report at `record`. A path it names is taken
/// from the record's folder when it is relative, and a file that is no longer where the record
/// says is looked for by its name beside the record, so a folder that was moved or copied whole
/// still serves. Throws std::filesystem::filesystem_error when the file cannot be read and
/// InputFileError when it is not such a record or lacks a member.
WriteRecord readWriteRecord(const std::filesystem::path& record);

/// A read's backup as its manifest tells it.
struct BackupRecord {
    std::filesystem::path manifest;
    /// The raw image beside the manifest.
    std::filesystem::path image;
    RadioModel model = RadioModel::zp5k;
    std::string identity;
    /// The image's SHA-256.
    std::string digest;
};

/// Reads the backup manifest at `manifest`. Throws as readWriteRecord.
BackupRecord readBackupRecord(const std::filesystem::path& manifest);

/// The time a write was made: "created_at" of the pending-verification record saved beside its
/// before-backup, or nothing when there is none that can be read.
std::optional<WallTime> writeTimeOf(const WriteRecord& record);

}  // namespace ferrolink::records
