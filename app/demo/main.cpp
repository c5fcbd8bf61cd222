// ferrolink-demo: the window on two simulated cables, one with a ZP5K and one with a ZP5Ki, at
// the real wire speed, for trying the program without a radio.
//
// FERROLINK_DEMO_SPEED=n runs the simulated radios' clock n times faster.

#include <QApplication>
#include <cstdio>

#include "app/demo/demo_window.hpp"
#include "app/display_check.hpp"
#include "ferrolink_version.hpp"

int main(int argc, char** argv) {
    using namespace ferrolink;
    if (const auto notice = missingDisplayNotice("ferrolink-demo", "ferrolink-cli demo")) {
        std::fprintf(stderr, "%s\n", notice->c_str());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ferrolink demo"));
    QApplication::setApplicationVersion(QString::fromUtf8(ferrolinkVersion));

    demo::DemoWindow demo(demo::demoSpeedFromEnvironment());
    demo.app().show();
    return QApplication::exec();
}
