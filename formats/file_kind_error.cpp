/*
 * Gives FileKindError values their own std::error_category so that they can travel in a
 * std::error_code and print a message.
 */
#include "formats/file_kind_error.hpp"

#include <string>

namespace ferrolink {

namespace {

class FileKindCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int value) const override {
        switch (static_cast<FileKindError>(value)) {
            case FileKindError::notRegular:
                return "Not a regular file";
            case FileKindError::readOnly:
                return "The file is read-only";
        }
        // Values outside the enum fall through the switch to this generic text.
        return "Not a file the program can use";
    }
};

}  // namespace

const std::error_category& fileKindCategory() {
    // A single static instance, because error codes compare categories by address.
    static const FileKindCategory category;
    return category;
}

// Found by argument-dependent lookup, this lets a FileKindError convert implicitly to
// std::error_code.
std::error_code make_error_code(FileKindError error) {
    return {static_cast<int>(error), fileKindCategory()};
}

}  // namespace ferrolink
