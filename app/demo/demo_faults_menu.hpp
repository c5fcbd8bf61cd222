#pragma once

#include <QMenu>

namespace ferrolink::demo {

class DemoCables;

/// The "Demo faults" menu: checkable faults of the simulated radios, so that a technician in
/// training sees the failure panels too.
QMenu* makeDemoFaultsMenu(DemoCables& cables, QWidget* parent);

}  // namespace ferrolink::demo
