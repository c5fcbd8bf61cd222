// window_first_frame: ferrolink-demo's window, which quits once its first frame has been
// painted, printing the time since the process started and the peak memory. Started again and
// again by bench_window_startup.

#include <unistd.h>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "app/demo/demo_window.hpp"
#include "ui/content_view.hpp"

namespace ferrolink {

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

/// Milliseconds since this process was started, from the kernel's record of its start.
double millisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 of the line (starttime) is field 20 after the process name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    const double startTicks = std::stod(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The peak resident memory of this process in kB, from the kernel.
long peakMemoryKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

/// Quits after the first frame of the window has been painted.
class FirstFrameReporter : public QObject {
public:
    explicit FirstFrameReporter(ContentView& view) { view.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // The frame is on the screen once this paint has been flushed.
            QTimer::singleShot(0, this, [] {
                say(QStringLiteral("first frame %1 ms after process start")
                        .arg(millisecondsSinceProcessStart(), 0, 'f', 1));
                say(QStringLiteral("peak memory %1 kB").arg(peakMemoryKilobytes()));
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

}  // namespace

}  // namespace ferrolink

int main(int argc, char** argv) {
    using namespace ferrolink;
    QApplication application(argc, argv);
    demo::DemoWindow demo(demo::demoSpeedFromEnvironment());
    FirstFrameReporter reporter(demo.app().content());
    demo.app().show();
    return QApplication::exec();
}
