/*
 * Builds the two kinds of PendingRecordError, each with the text shown to the user and naming the
 * file concerned.
 */
#include "programming/pending_record_error.hpp"

namespace ferrolink {

PendingRecordError::PendingRecordError(Kind kind, const std::string& description)
    : std::runtime_error(description), kind_(kind) {}

PendingRecordError PendingRecordError::malformed(const std::filesystem::path& record,
                                                 const std::string& key) {
    // An empty key blames the whole document, which was not parsed or is not an object. A key such
    // as "model" blames that member instead.
    const std::string what =
        key.empty() ? "it is not a JSON object" : "its \"" + key + "\" is missing or not valid";
    return {Kind::malformed, "The pending-verification record " + record.string() +
                                 " cannot be used: " + what + "."};
}

PendingRecordError PendingRecordError::digestMismatch(const std::filesystem::path& file) {
    return {Kind::digestMismatch,
            "The file " + file.string() +
                " no longer matches the SHA-256 in its pending-verification record."};
}

}  // namespace ferrolink
