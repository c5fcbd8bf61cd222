#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ferrolink::records {

/// A member of a record's top-level object whose value is not an object or an array: null, a
/// boolean, an integer that fits 64 bits, or a text (decoded). Other numbers are kept as null.
using RecordScalar = std::variant<std::nullptr_t, bool, std::int64_t, std::string>;

/// The scalar members of the top-level object of `text`, by key.
struct RecordMembers {
    std::map<std::string, RecordScalar, std::less<>> scalars;
};

/// Reads `text` as one JSON document (RFC 8259: any value, whitespace around it, nothing after
/// it) whose top is an object, keeping only that object's scalar members; nested objects and
/// arrays are checked and passed over without being stored, so a read's hundreds of block
/// addresses cost one pass over their bytes. A key given twice keeps its last value.
/// Returns false with `error` set ("not valid JSON at byte 1234", "not a JSON object") for any
/// other text, including more than 64 levels nested inside the top and texts that are not UTF-8.
bool readRecordMembers(std::string_view text, RecordMembers& members, std::string& error);

}  // namespace ferrolink::records
