#include <QPointer>

#include "workspace/cable_check_model.hpp"
#include "workspace/content_state.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

CableCheckModel* WorkspaceModel::makeCableCheck() const {
    const WorkspaceValues& v = values();
    const WorkspaceEnvironment& environment = state_->environment();
    if (v.autoPort.isEmpty() || !environment.checkCable) {
        return nullptr;
    }
    // The radio is asked only while no radio operation or cable release has the cable, looked at
    // again on every run.
    auto radio = [workspace =
                      QPointer<const WorkspaceModel>(this)]() -> std::optional<LinkContext> {
        if (!workspace || busy(workspace->values())) {
            return std::nullopt;
        }
        LinkContext radio = workspace->state_->environment().radio;
        radio.progress = {};
        return radio;
    };
    return new CableCheckModel(v.autoPort, environment.checkCable, std::move(radio));
}

}  // namespace ferrolink
