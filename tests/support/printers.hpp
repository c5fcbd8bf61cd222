#pragma once

#include <ostream>

#include "model/radio_model.hpp"

namespace ferrolink {

/// Test parameters print as the model's name, not as raw bytes.
inline void PrintTo(RadioModel model, std::ostream* out) {
    *out << rawValue(model);
}

}  // namespace ferrolink
