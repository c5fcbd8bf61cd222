#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "model/radio_model.hpp"
#include "workspace/workspace_values.hpp"

namespace ferrolink {

// The entries of the main bar's two pickers, derived from the workspace's values.

/// One entry of the "Radio type" picker.
struct RadioTypeEntry {
    /// "Choose type…", "ZP5K" or "ZP5Ki".
    QString text;
    /// The model it chooses; nothing for "Choose type…".
    std::optional<RadioModel> model;

    bool operator==(const RadioTypeEntry&) const = default;
};
/// "Choose type…", then one entry per model.
std::vector<RadioTypeEntry> radioTypeEntries();

/// One entry of the "Programming cable" picker.
struct CableEntry {
    /// "Choose programming cable…", or the cable's device name: the last component of its path.
    QString text;
    /// The device path it chooses; empty for "Choose programming cable…".
    QString path;
    /// The name that stays the same whichever socket the cable is plugged into, which tells
    /// cables apart where the device name does not; empty when the system shows none.
    QString stableName;

    bool operator==(const CableEntry&) const = default;
};
/// What gives a cable's stable name from its device path.
using StableCableName = std::function<QString(const QString& path)>;
/// "Choose programming cable…", then one entry per listed cable, in the list's order.
std::vector<CableEntry> cableEntries(const WorkspaceValues& values,
                                     const StableCableName& stableName);

}  // namespace ferrolink
