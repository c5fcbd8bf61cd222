// ferrolink-demo: the window on two simulated cables, one with a ZP5K and one with a ZP5Ki, at
// the real wire speed, for trying the program without a radio.
//
// FERROLINK_DEMO_SPEED=n runs the simulated radios' clock n times faster. FERROLINK_DEMO_DRIVE
// makes the demo drive itself (see demo_driver.hpp), for its test and its start-up benchmark.

#include <QApplication>
#include <QMenuBar>
#include <cstdio>

#include "app/demo/demo_cables.hpp"
#include "app/demo/demo_driver.hpp"
#include "app/demo/demo_faults_menu.hpp"
#include "app/display_check.hpp"
#include "ferrolink_version.hpp"
#include "ui/dialog_file_chooser.hpp"
#include "ui/ferrolink_app.hpp"

int main(int argc, char** argv) {
    using namespace ferrolink;
    if (const auto notice = missingDisplayNotice("ferrolink-demo", "ferrolink-cli demo")) {
        std::fprintf(stderr, "%s\n", notice->c_str());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ferrolink demo"));
    QApplication::setApplicationVersion(QString::fromUtf8(ferrolinkVersion));

    demo::DemoCables cables(demo::demoSpeedFromEnvironment());
    DialogFileChooser dialogs;
    FerrolinkApp app(cables.environment(dialogs));
    QMainWindow& window = app.window();
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" (demo: simulated radios)"));
    window.menuBar()->addMenu(demo::makeDemoFaultsMenu(cables, &window));

    const auto driver = demo::startDriverFromEnvironment(app);
    app.show();
    return QApplication::exec();
}
