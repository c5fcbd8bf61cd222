/*
 * Builds the two CSV read errors, both of kind malformed, each carrying its row number. The
 * private constructor leaves the factories as the only way to create one, and repeatedChannel
 * extends the malformed text with the id and its first row.
 */
#include "formats/csv_error.hpp"

#include <string>

namespace ferrolink {

CSVError::CSVError(Kind kind, const std::string& description, std::size_t row)
    : std::runtime_error(description), kind_(kind), row_(row) {}

CSVError CSVError::malformed(std::size_t row) {
    return {Kind::malformed, "CSV row " + std::to_string(row) + " is not valid.", row};
}

CSVError CSVError::repeatedChannel(std::size_t row, std::int64_t id, std::size_t firstRow) {
    return {Kind::malformed,
            "CSV row " + std::to_string(row) + " is not valid: channel " + std::to_string(id) +
                " is already given on row " + std::to_string(firstRow) + ".",
            row};
}

}  // namespace ferrolink
