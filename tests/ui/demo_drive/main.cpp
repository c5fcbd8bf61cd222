// demo_drive DRIVE: ferrolink-demo's window, driven through its own widgets (see
// window_driver.hpp). FERROLINK_DEMO_SPEED=n runs the simulated radios' clock n times faster.

#include <QApplication>

#include "app/demo/demo_window.hpp"
#include "demo_drive/window_driver.hpp"

int main(int argc, char** argv) {
    using namespace ferrolink;
    QApplication application(argc, argv);
    const QString drive = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    demo::DemoWindow demo(demo::demoSpeedFromEnvironment());
    const auto driver = demo::startDriver(demo.app(), drive);
    demo.app().show();
    return QApplication::exec();
}
