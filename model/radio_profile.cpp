/*
 * Finds a model's profile by scanning radioProfiles in order, and throws logic_error when no row
 * names the model.
 */
#include "model/radio_profile.hpp"

#include <stdexcept>

namespace ferrolink {

const RadioProfile& radioProfile(RadioModel model) {
    for (const RadioProfile* profile : radioProfiles) {
        if (profile->model == model) {
            return *profile;
        }
    }
    throw std::logic_error("no profile for radio model " + std::string(rawValue(model)));
}

}  // namespace ferrolink
