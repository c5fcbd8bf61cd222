/*
 * Records a write that passed verification as two files in the context's backup folder: a copy of
 * the target exactly as written, and a JSON report. The report names the before and after backups
 * and the target copy's digest, and gives the acknowledged-block and verified-channel counts. Both
 * files go out through one writeRecordFiles call.
 */
#include "programming/program_report.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "formats/digest.hpp"
#include "formats/norix_json.hpp"
#include "formats/record_file.hpp"
#include "formats/time_text.hpp"
#include "link/backup.hpp"

namespace ferrolink::NorixSerialReader {

std::filesystem::path saveProgramReport(const NorixLiveReadResult& before,
                                        const NorixLiveReadResult& after, const Bytes& target,
                                        int acknowledgedBlocks, int verifiedChannels,
                                        const LinkContext& context, WriteKind kind) {
    const std::filesystem::path& folder = context.backupFolder;
    // The folder and its intermediates must exist before the record files are created in it.
    createRecordFolder(folder);
    const WallTime now = context.clock->wallTime();
    // The stem joins the model's raw value, the word for the write kind and a local time stamp
    // from the context's clock, so program and restore reports made in the same second get
    // different names.
    const std::string stem = std::string(rawValue(before.model)) + "-" +
                             std::string(reportWord(kind)) + "-" + localFileStamp(now);
    const std::filesystem::path targetPath = folder / (stem + "-target.norixraw");
    const std::filesystem::path reportPath = folder / (stem + "-verified.json");

    // Both result keys are the constant "passed", so this function can only record a successful
    // verification.
    nlohmann::json report = {
        {"ferrolink_version", backupManifestVersion},
        {"model", std::string(rawValue(before.model))},
        {"created_at", norixDate(now)},
        {"before_backup", before.backupURL.string()},
        {"after_backup", after.backupURL.string()},
        {"program_target", targetPath.string()},
        {"program_target_sha256", sha256Hex(target)},
        {"write_blocks_acknowledged", acknowledgedBlocks},
        {"channel_records_read_back_verified", verifiedChannels},
        {"zones_selector_and_readable_configuration", "passed"},
        {"verification_result", "passed"},
    };
    // The radio's text as the write recorded it, its digest as the verification read it.
    putIdentity(report,
                {before.radioIdentity,
                 after.identityDigest.empty() ? before.identityDigest : after.identityDigest});
    // The text is encoded before anything is written, so an encoding error leaves no files behind.
    const std::string reportText = norixJSON(report);

    // The target copy and the report are handed over together, the copy first.
    writeRecordFiles({{targetPath, target}, {reportPath, reportText}});
    return reportPath;
}

}  // namespace ferrolink::NorixSerialReader
