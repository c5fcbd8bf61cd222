/*
 * Builds the entries of the radio type and cable pickers: a prompt entry first, then one entry per
 * model, or per listed port in order.
 */
#include "workspace/picker_entries.hpp"

#include <filesystem>

#include "workspace/workspace_texts.hpp"

namespace ferrolink {

std::vector<RadioTypeEntry> radioTypeEntries() {
    std::vector<RadioTypeEntry> entries{{QStringLiteral("Choose type…"), std::nullopt}};
    for (RadioModel model : allRadioModels) {
        entries.push_back({WorkspaceTexts::displayName(model), model});
    }
    return entries;
}

std::vector<CableEntry> cableEntries(const WorkspaceValues& values,
                                     const StableCableName& stableName) {
    // The prompt entry has an empty path and stable name, so choosing it chooses no cable.
    std::vector<CableEntry> entries{{QStringLiteral("Choose programming cable…"), {}, {}}};
    for (const RadioPort& port : values.ports) {
        const QString path = QString::fromStdString(port.path);
        entries.push_back(
            {QString::fromStdString(std::filesystem::path(port.path).filename().string()), path,
             stableName ? stableName(path) : QString()});
    }
    return entries;
}

}  // namespace ferrolink
