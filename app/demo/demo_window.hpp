#pragma once

#include "app/demo/demo_cables.hpp"
#include "ui/dialog_file_chooser.hpp"
#include "ui/ferrolink_app.hpp"

namespace ferrolink::demo {

/// The demo's window: the program's window on the demo's simulated cables, with "(demo:
/// simulated radios)" in its title and the "Demo faults" menu. Made after the application object.
class DemoWindow {
public:
    /// The simulated radios' clock runs `speed` times faster than the real one.
    explicit DemoWindow(double speed);

    FerrolinkApp& app() { return app_; }
    DemoCables& cables() { return cables_; }

private:
    DemoCables cables_;
    DialogFileChooser dialogs_;
    FerrolinkApp app_;
};

}  // namespace ferrolink::demo
