#include "formats/norix_json.hpp"

#include "formats/json_encoding_error.hpp"

namespace ferrolink {

std::string norixJSON(const nlohmann::json& value) {
    // nlohmann::json keeps objects in a std::map, so keys come out sorted.
    try {
        return value.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        throw JSONEncodingError::invalidText();
    }
}

nlohmann::json norixDate(WallTime time) {
    return iso8601UTC(time);
}

}  // namespace ferrolink
