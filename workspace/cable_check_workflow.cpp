#include "workspace/cable_check_model.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

CableCheckModel* WorkspaceModel::makeCableCheck() const {
    const WorkspaceValues& v = values();
    const WorkspaceEnvironment& environment = state_->environment();
    if (v.autoPort.isEmpty() || !environment.checkCable) {
        return nullptr;
    }
    // The radio is asked only while no radio operation or cable release has the cable.
    std::optional<LinkContext> radio;
    if (!v.isLiveReading && !v.isProgramming && !v.isRefreshingConnection) {
        radio = environment.radio;
        radio->progress = {};
    }
    return new CableCheckModel(v.autoPort, environment.checkCable, radio);
}

}  // namespace ferrolink
