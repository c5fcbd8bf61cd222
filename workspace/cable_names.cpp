// The names that tell cables apart.

#include "link/cable_details.hpp"
#include "workspace/workspace_fields.hpp"

namespace ferrolink {

QString WorkspaceModel::stableCableName(const QString& path) const {
    const auto& folder = state_->environment().deviceFolder;
    if (folder.empty()) {
        return {};
    }
    return QString::fromStdString(
        ferrolink::stableCableName(RadioPort{path.toStdString()}, folder));
}

}  // namespace ferrolink
