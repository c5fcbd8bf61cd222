#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ferrolink {

/// A pending-verification record that cannot be trusted. `what()` is the text shown to the user.
class PendingRecordError : public std::runtime_error {
public:
    enum class Kind {
        /// Not JSON, or a key is missing or holds the wrong kind of value.
        malformed,
        /// A file the record names no longer holds the bytes the record took its SHA-256 of.
        digestMismatch,
    };

    static PendingRecordError malformed(const std::filesystem::path& record,
                                        const std::string& key);
    static PendingRecordError digestMismatch(const std::filesystem::path& file);

    Kind kind() const { return kind_; }

private:
    PendingRecordError(Kind kind, const std::string& description);

    Kind kind_;
};

}  // namespace ferrolink
