#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ferrolink {

/// `text` as one shell word: unchanged when it holds only characters no shell treats specially,
/// otherwise in single quotes.
std::string shellQuoted(std::string_view text);

/// The command line that verifies the write saved in `record` later, on the cable `port`:
/// "ferrolink-cli verify RECORD --port PORT", each argument one shell word.
std::string laterVerifyCommand(const std::filesystem::path& record, std::string_view port,
                               std::string_view program = "ferrolink-cli");

/// The command line that restores the radio on the cable `port` from the backup `backup`:
/// "ferrolink-cli restore BACKUP --port PORT", each argument one shell word.
std::string laterRestoreCommand(const std::filesystem::path& backup, std::string_view port,
                                std::string_view program = "ferrolink-cli");

}  // namespace ferrolink
