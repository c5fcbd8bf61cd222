#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/radio_model.hpp"
#include "model/write_kind.hpp"

namespace ferrolink::records {

/// What a file of the backup folder is, told by its name alone. The program names every file it
/// writes for the record after the radio's model and the local time to the second:
/// "ZP5K-20261213-100512.norixraw" and ".json" (a read's backup image and manifest),
/// "<backup stem>-pending-target.norixraw" and "-pending.json" (a write awaiting its
/// verification), "ZP5K-Program-20261213-100512-target.norixraw" and "-verified.json" (a program
/// report; a restore's report says "Restore" in place of "Program").
enum class RecordFileKind {
    backupImage,
    backupManifest,
    pendingTarget,
    pendingRecord,
    reportTarget,
    report,
};

struct RecordFileName {
    RecordFileKind kind;
    /// The name both files of the pair share: the name without its kind's ending.
    std::string stem;
    /// Reports and their target copies: the kind of write the name says was verified.
    WriteKind writeKind = WriteKind::program;
};

/// The kind of the file named `name`, or nothing for a file the program does not write for the
/// record (a plan file, a hidden temporary file, anything else).
std::optional<RecordFileName> classifyRecordFileName(std::string_view name);

/// The name of the other file of the pair `file` belongs to: the image of a record, the record of
/// an image.
std::string partnerName(const RecordFileName& file);

/// The model whose name and "-" begin a record file's name ("ZP5Ki-…", "ZP5K-…"), or nothing.
std::optional<RadioModel> modelOfFileName(std::string_view name);

/// True for the kinds that hold JSON; false for the raw images.
bool isRecordDocument(RecordFileKind kind);

}  // namespace ferrolink::records
