#pragma once

#include <system_error>

namespace ferrolink {

/// Files that are there but are not what the program reads or replaces. They travel as the
/// error code of a std::filesystem::filesystem_error, beside the platform's errno values.
enum class FileKindError {
    /// A device, a FIFO or a socket where a file of data belongs: reading it could block for ever
    /// or have effects, replacing it would take the node away.
    notRegular = 1,
    /// A read-only file (a backup, for instance) where a save would replace it.
    readOnly = 2,
};

const std::error_category& fileKindCategory();

std::error_code make_error_code(FileKindError error);

}  // namespace ferrolink

template <>
struct std::is_error_code_enum<ferrolink::FileKindError> : std::true_type {};
