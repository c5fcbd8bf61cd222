#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace ferrolink {

/// The error of reading a CSV plan. `what()` is the text shown to the user.
class CSVError : public std::runtime_error {
public:
    enum class Kind { malformed };

    /// Row numbers count non-empty lines from 1, the header being row 1.
    static CSVError malformed(std::size_t row);
    /// Also malformed: row `row` gives channel `id`, which row `firstRow` already gave.
    static CSVError repeatedChannel(std::size_t row, std::int64_t id, std::size_t firstRow);

    Kind kind() const { return kind_; }
    std::size_t row() const { return row_; }

private:
    CSVError(Kind kind, const std::string& description, std::size_t row);

    Kind kind_;
    std::size_t row_;
};

}  // namespace ferrolink
