#pragma once

#include <optional>
#include <string_view>

namespace ferrolink {

/// What a write put into the radio: the company configuration, or a backup of the radio itself.
enum class WriteKind { program, restore };

/// "Program" or "Restore": the word that names a write's report files
/// ("ZP5K-Restore-20261213-104500-verified.json") and its kind in a pending record.
constexpr std::string_view reportWord(WriteKind kind) {
    return kind == WriteKind::restore ? "Restore" : "Program";
}

/// The kind reportWord names, or nothing for any other text.
constexpr std::optional<WriteKind> writeKindOfWord(std::string_view word) {
    for (const WriteKind kind : {WriteKind::program, WriteKind::restore}) {
        if (word == reportWord(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace ferrolink
