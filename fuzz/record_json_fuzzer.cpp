// libFuzzer target for the record reader of the fleet ledger. The input is a record file's text.
//
// The reader must accept exactly the texts a strict JSON parser accepts whose top is an object
// (with at most 64 levels nested inside it), and keep every top-level member that holds a text, a
// boolean or a whole number with the value that parser reads.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "records/record_json.hpp"

using namespace ferrolink;
using fuzz::check;

namespace {

int depthOf(const nlohmann::json& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const auto& item : value) {
            deepest = std::max(deepest, depthOf(item));
        }
        return deepest + 1;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    records::RecordMembers members;
    std::string error;
    const bool read = records::readRecordMembers(text, members, error);

    // The parser takes a NUL byte for the end of its input and accepts whatever follows it; a raw
    // NUL is never valid JSON (not between tokens, and not unescaped in a string).
    if (text.find('\0') != std::string_view::npos) {
        check(!read, "a text holding a NUL byte is refused");
        return 0;
    }
    nlohmann::json parsed;
    bool accepted = false;
    try {
        parsed = nlohmann::json::parse(text);
        // The top object and at most 64 levels inside it.
        accepted = parsed.is_object() && depthOf(parsed) <= 65;
    } catch (const nlohmann::json::out_of_range&) {
        // A number too large for a double: valid JSON that the parser refuses, and the reader,
        // which keeps no such number, takes. Nothing to compare.
        return 0;
    } catch (const nlohmann::json::exception&) {
    }
    check(read == accepted, "the reader accepts exactly the JSON objects a strict parser does");
    if (!read) {
        return 0;
    }
    for (const auto& [key, value] : parsed.items()) {
        const auto kept = members.scalars.find(key);
        if (value.is_string()) {
            check(kept != members.scalars.end() &&
                      std::get<std::string>(kept->second) == value.get<std::string>(),
                  "a text member is kept with its decoded value");
        } else if (value.is_boolean()) {
            check(
                kept != members.scalars.end() && std::get<bool>(kept->second) == value.get<bool>(),
                "a boolean member is kept");
        } else if (value.is_number_integer() &&
                   (!value.is_number_unsigned() ||
                    value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))) {
            check(kept != members.scalars.end() &&
                      std::get<std::int64_t>(kept->second) == value.get<std::int64_t>(),
                  "a whole-number member is kept");
        } else if (value.is_structured()) {
            check(kept == members.scalars.end(), "an object or array member is not kept");
        }
    }
    return 0;
}
