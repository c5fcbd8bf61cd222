#pragma once

#include <string_view>

namespace ferrolink {

/// What a write put into the radio: the company configuration, or a backup of the radio itself.
enum class WriteKind { program, restore };

/// "Program" or "Restore": the word that names a write's report files
/// ("ZP5K-Restore-20261213-104500-verified.json").
constexpr std::string_view reportWord(WriteKind kind) {
    return kind == WriteKind::restore ? "Restore" : "Program";
}

}  // namespace ferrolink
