// The names that tell cables apart.

#include "link/cable_details.hpp"
#include "workspace/workspace_fields.hpp"

namespace ferrolink {

std::vector<CableEntry> WorkspaceModel::cableEntries() const {
    const auto& folder = state_->environment().deviceFolder;
    StableCableName stableName;
    // With no device folder known, stableName stays empty, and cableEntries is given no way to
    // name cables by their stable names.
    if (!folder.empty()) {
        stableName = [&folder](const QString& path) {
            return QString::fromStdString(stableCableName(RadioPort{path.toStdString()}, folder));
        };
    }
    return ferrolink::cableEntries(values(), stableName);
}

}  // namespace ferrolink
