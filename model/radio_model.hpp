#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolink {

/// The two supported radio models. The raw value is also the display name and the text stored in
/// files ("ZP5K", "ZP5Ki").
enum class RadioModel { zp5k, zp5ki };

inline constexpr std::array<RadioModel, 2> allRadioModels{RadioModel::zp5k, RadioModel::zp5ki};

std::string_view rawValue(RadioModel model);
std::optional<RadioModel> radioModelFromRaw(std::string_view text);

}  // namespace ferrolink
