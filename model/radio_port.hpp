#pragma once

#include <string>

namespace ferrolink {

/// One serial device offered as a programming cable, identified by its path.
struct RadioPort {
    std::string path;

    bool operator==(const RadioPort&) const = default;
};

}  // namespace ferrolink
