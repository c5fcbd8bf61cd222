#pragma once

#include <stdexcept>

namespace ferrolink::records {

/// A file given to be compared or printed that is not what it must be: an image that does not
/// decode, a record without a member it needs, a file whose SHA-256 is not the one its record
/// holds. `what()` names the file and says why, for a person.
class InputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Two radios of different models, which cannot be compared. `what()` names both.
class DifferentModelsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ferrolink::records
