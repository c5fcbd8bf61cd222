#pragma once

#include <QString>
#include <optional>

namespace ferrolink {

class WorkspaceModel;

// What the main window derives from the workspace, re-evaluated whenever it changes.

/// A model and a cable are chosen, nothing runs or is shown over the window, no write awaits
/// verification and no radio is ready.
bool canRead(const WorkspaceModel& workspace);

/// A cable is chosen, nothing runs or is shown over the window, no write awaits verification,
/// and the radio read last is ready on that very cable.
bool canAdvance(const WorkspaceModel& workspace);

/// No read, write or cable refresh runs: the plan and its commands may be used. An edit made
/// while one runs would be overwritten by its outcome.
bool canEditPlan(const WorkspaceModel& workspace);

/// The status line of the main bar.
QString stageStatus(const WorkspaceModel& workspace);

/// "Refreshing", "Reading", "Verifying" or "Programming" while one runs, else nothing.
std::optional<QString> activityLabel(const WorkspaceModel& workspace);

}  // namespace ferrolink
