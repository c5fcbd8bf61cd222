/*
 * Puts together the demo's window on the simulated cables and adds the faults menu to it.
 */
#include "app/demo/demo_window.hpp"

#include <QMenuBar>

#include "app/demo/demo_faults_menu.hpp"

namespace ferrolink::demo {

// This depends on the member order: cables_ and dialogs_ are built before app_, which takes the
// environment made from them.
DemoWindow::DemoWindow(double speed) : cables_(speed), app_(cables_.environment(dialogs_)) {
    QMainWindow& window = app_.window();
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" (demo: simulated radios)"));
    window.menuBar()->addMenu(makeDemoFaultsMenu(cables_, &window));
}

}  // namespace ferrolink::demo
