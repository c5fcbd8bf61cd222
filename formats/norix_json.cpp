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

nlohmann::json parseNestedJSON(std::string_view text, int maxDepth) {
    using Event = nlohmann::json::parse_event_t;
    // The depth given with a start event counts the arrays and objects around the new one.
    return nlohmann::json::parse(text, [maxDepth](int depth, Event event, nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            throw JSONNestingError("JSON nested deeper than " + std::to_string(maxDepth) +
                                   " levels");
        }
        return true;
    });
}

nlohmann::json norixDate(WallTime time) {
    return iso8601UTC(time);
}

}  // namespace ferrolink
