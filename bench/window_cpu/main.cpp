// window_cpu: the processor time the window takes while nothing happens, and while a radio is
// ready and the Program button pulses. Opens ferrolink-demo's window, lets it settle, measures
// the process's CPU time over a few seconds idle, reads the simulated ZP5K, and measures again
// while Program pulses. Run it on a display (or offscreen) on an otherwise quiet machine.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/demo/demo_window.hpp"
#include "ui/content_view.hpp"
#include "workspace/workspace_model.hpp"

namespace {

constexpr int measuredMilliseconds = 8000;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Processes events for `milliseconds` and returns the share of one core used meanwhile, in %.
double measure(int milliseconds) {
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (cpuSeconds() - cpu) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

void waitFor(const std::function<bool()>& condition) {
    while (!condition()) {
        measure(50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ferrolink;
    QApplication application(argc, argv);
    demo::DemoWindow demo(25.0);
    demo.app().show();
    WorkspaceModel& workspace = demo.app().content().workspace();
    measure(1000);  // the first frames
    const double idle = measure(measuredMilliseconds);

    workspace.chooseRadioModel(RadioModel::zp5k);
    workspace.setAutoPort(QStringLiteral("/dev/ttyUSB-simulated-ZP5K"));
    workspace.readAttachedRadio(workspace.values().autoPort);
    waitFor([&] { return !workspace.values().isLiveReading; });
    if (!workspace.values().autoReadyModel) {
        std::fprintf(stderr, "the simulated radio could not be read\n");
        return 1;
    }
    measure(1000);
    const double pulsing = measure(measuredMilliseconds);
    std::printf("window CPU, %s: idle %.2f %% of a core, Program pulsing %.2f %% of a core\n",
                qPrintable(QApplication::platformName()), idle, pulsing);
    return 0;
}
