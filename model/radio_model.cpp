/*
 * Maps each RadioModel to its stored text and back. The reverse lookup compares the text exactly
 * against each model's text.
 */
#include "model/radio_model.hpp"

namespace ferrolink {

std::string_view rawValue(RadioModel model) {
    // Any value other than zp5k gives "ZP5Ki".
    return model == RadioModel::zp5k ? "ZP5K" : "ZP5Ki";
}

std::optional<RadioModel> radioModelFromRaw(std::string_view text) {
    for (RadioModel model : allRadioModels) {
        if (rawValue(model) == text) {
            return model;
        }
    }
    return std::nullopt;
}

}  // namespace ferrolink
