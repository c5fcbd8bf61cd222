/*
 * Builds shell command lines that repeat a verify or restore later, passing each argument through
 * shellQuoted so it stays one word.
 */
#include "programming/verify_command.hpp"

namespace ferrolink {

std::string shellQuoted(std::string_view text) {
    constexpr std::string_view plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./:@%+=,";
    // An empty text fails this test and becomes '', so it still counts as an argument.
    if (!text.empty() && text.find_first_not_of(plain) == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Each single quote closes the quoting, adds an escaped quote and reopens it: it's
            // becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string laterVerifyCommand(const std::filesystem::path& record, std::string_view port,
                               std::string_view program) {
    return shellQuoted(program) + " verify " + shellQuoted(record.string()) + " --port " +
           shellQuoted(port);
}

std::string laterRestoreCommand(const std::filesystem::path& backup, std::string_view port,
                                std::string_view program) {
    return shellQuoted(program) + " restore " + shellQuoted(backup.string()) + " --port " +
           shellQuoted(port);
}

}  // namespace ferrolink
