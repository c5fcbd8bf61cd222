/*
 * Turns ledger problems into text: a short kind name for JSON and CSV, and a sentence for a person
 * that starts with the file's path.
 */
#include "records/fleet_ledger.hpp"

namespace ferrolink::records {

std::string_view kindName(LedgerProblemKind kind) {
    switch (kind) {
        case LedgerProblemKind::unreadable:
            return "unreadable";
        case LedgerProblemKind::unfinishedBackup:
            return "unfinished_backup";
        case LedgerProblemKind::targetWithoutRecord:
            return "target_without_record";
        case LedgerProblemKind::imageMissing:
            return "image_missing";
        case LedgerProblemKind::writableRecord:
            return "writable_record";
        case LedgerProblemKind::digestMismatch:
            return "digest_mismatch";
        case LedgerProblemKind::wrongSize:
            return "wrong_size";
    }
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

std::string describe(const LedgerProblem& problem) {
    std::string text = problem.file.string() + ": ";
    switch (problem.kind) {
        case LedgerProblemKind::unreadable:
            // The detail, such as the platform's text or the missing key, goes in parentheses
            // after the sentence.
            return text + "not a whole record (" + problem.detail + ")";
        case LedgerProblemKind::unfinishedBackup:
            return text + "unfinished backup (" + problem.detail + ")";
        case LedgerProblemKind::targetWithoutRecord:
        case LedgerProblemKind::imageMissing:
        case LedgerProblemKind::writableRecord:
            // These kinds carry their whole message in the detail.
            return text + problem.detail;
        case LedgerProblemKind::digestMismatch:
            // The actual digest comes first, then the recorded one.
            return text + "SHA-256 is " + problem.actualDigest + ", the record holds " +
                   problem.recordedDigest;
        case LedgerProblemKind::wrongSize:
            return text + problem.detail + ", not the 130,000 bytes of a radio image";
    }
    // As in kindName, only a value outside the enumeration gets here; the detail alone follows the
    // file.
    return text + problem.detail;
}

}  // namespace ferrolink::records
