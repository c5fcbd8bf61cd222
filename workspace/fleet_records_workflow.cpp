/*
 * Gives the workspace a fleet records table over the radio backup folder; it has no parent, so the
 * caller owns it.
 */
#include "workspace/fleet_records_model.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

FleetRecordsModel* WorkspaceModel::makeFleetRecords() const {
    return new FleetRecordsModel({state_->environment().radio.backupFolder});
}

}  // namespace ferrolink
