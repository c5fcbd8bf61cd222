#pragma once

#include <cstddef>
#include <stdexcept>

namespace ferrolink {

/// The error of reading a CSV plan. `what()` is the text shown to the user.
class CSVError : public std::runtime_error {
public:
    enum class Kind { malformed };

    /// Row numbers count non-empty lines from 1, the header being row 1.
    static CSVError malformed(std::size_t row);

    Kind kind() const { return kind_; }
    std::size_t row() const { return row_; }

private:
    CSVError(Kind kind, const std::string& description, std::size_t row);

    Kind kind_;
    std::size_t row_;
};

}  // namespace ferrolink
