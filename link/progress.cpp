/*
 * Maps each progress phase to its display name; a value outside the enumerators falls through the
 * switch to the generic name.
 */
#include "link/progress.hpp"

namespace ferrolink {

std::string_view phaseName(ProgressPhase phase) {
    switch (phase) {
        case ProgressPhase::connecting:
            return "Connecting";
        case ProgressPhase::reading:
            return "Reading";
        case ProgressPhase::preparing:
            return "Preparing";
        case ProgressPhase::writing:
            return "Writing";
        case ProgressPhase::closing:
            return "Closing";
    }
    return "Working";
}

}  // namespace ferrolink
