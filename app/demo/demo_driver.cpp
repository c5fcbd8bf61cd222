/*
 * Drives the demo window without a person when FERROLINK_DEMO_DRIVE asks for it.
 * FirstFrameReporter watches the content view's paint events and, after the first one, prints the
 * start-up time and peak memory read from /proc, then quits. FullPassDriver holds an ordered list
 * of steps, each a readiness test and an action, which a 50 ms timer polls. A step that is ready
 * runs its action and the driver moves on. A failure panel, an early notice or a step not ready
 * within two minutes ends the run with exit code 1. Controls are found and pressed by name through
 * the accessibility tree, and pickers are driven with key events.
 */
#include "app/demo/demo_driver.hpp"

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <vector>

#include "app/demo/demo_cables.hpp"
#include "ui/accessible_controls.hpp"
#include "ui/content_view.hpp"
#include "ui/ferrolink_app.hpp"
#include "ui/result_panel.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink::demo {

namespace {

constexpr int pollMilliseconds = 50;
// Each step gets two minutes, counted from when the step before it ran.
constexpr qint64 stepTimeoutMilliseconds = 120'000;

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    // Flushing every line keeps the output complete and in order when stdout is a pipe and the
    // process exits soon after.
    std::fflush(stdout);
}

/// Milliseconds since this process was started, from the kernel's record of its start.
double millisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name in parentheses may itself contain spaces or ')', so the fields are read
    // from after the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // close + 2 skips the ')' and the space after it, so the first field read is field 3 (the
    // state).
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 of the line (starttime) is field 20 after the process name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    const double startTicks = std::stod(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    // starttime is in clock ticks since boot, so it is converted with _SC_CLK_TCK and set against
    // CLOCK_BOOTTIME, which also counts from boot: at 100 ticks per second, a starttime of 5000 is
    // 50,000 ms after boot.
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The peak resident memory of this process in kB, from the kernel.
long peakMemoryKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 is a prefix test; for "VmHWM:    12345 kB", substr(6) is "    12345
        // kB", and stol skips the spaces and stops at " kB", giving 12345.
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
        // reported_ keeps later paints from scheduling the report again.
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
        // The filter never consumes the event, so the view still paints.
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

/// One step of the pass: what to wait for, then what to do.
struct Step {
    QString description;
    std::function<bool()> ready;
    std::function<void()> act;
};

/// Reads, programs and verifies one radio through the window's controls.
class FullPassDriver : public QObject {
public:
    FullPassDriver(FerrolinkApp& app, RadioModel model)
        : app_(app), view_(app.content()), model_(QString::fromLatin1(rawValue(model).data())) {
        const QString cable = QStringLiteral("ttyUSB-simulated-") + model_;
        // The restart wait in real milliseconds shrinks with the demo speed: 3 s at speed 2 is
        // 1500 ms. The speed is read from the environment again here, so it matches the cables'
        // clock only when both take it from FERROLINK_DEMO_SPEED.
        const auto restartMs = static_cast<int>(
            std::chrono::duration<double, std::milli>(DemoCables::restartDelay).count() /
            demoSpeedFromEnvironment());
        // Steps run strictly in this order, and a step's readiness test is called only while that
        // step is current.
        steps_ = {
            {QStringLiteral("choose ") + model_ + QStringLiteral(" on ") + cable,
             [this] { return view_.isVisible(); },
             [this, cable] {
                 choose(QStringLiteral("Radio type"), model_);
                 choose(QStringLiteral("Programming cable"), cable);
             }},
            {QStringLiteral("press Read Radio"), [this] { return enabled("Read Radio"); },
             [this] { press("Read Radio"); }},
            {QStringLiteral("press Program"), [this] { return enabled("Program"); },
             [this] { press("Program"); }},
            {QStringLiteral("acknowledge the Complete panel"),
             [this] { return visible("Complete"); }, [this] { press("OK"); }},
            {QStringLiteral("open Advanced channel tools"),
             [this] { return enabled("Advanced channel tools"); },
             [this, restartMs] {
                 press("Advanced channel tools");
                 // The restart wait starts when the tools are opened; the next step waits it out
                 // plus 200 ms more.
                 restartWait_.start();
                 restartMs_ = restartMs;
             }},
            {QStringLiteral("press Verify Last Write (Optional) after the radio's restart"),
             [this] {
                 return restartWait_.isValid() && restartWait_.elapsed() > restartMs_ + 200 &&
                        enabled("Verify Last Write (Optional)");
             },
             [this] { press("Verify Last Write (Optional)"); }},
            {QStringLiteral("read the verification notice"),
             [this] { return view_.notice() != nullptr; }, [this] { finishWithNotice(); }},
        };
        connect(&timer_, &QTimer::timeout, this, &FullPassDriver::poll);
        timer_.start(pollMilliseconds);
        stepClock_.start();
    }

private:
    void poll() {
        // Failures are checked before readiness on every tick, so a failure panel ends the run
        // even while a step is still waiting.
        if (const auto failure = visibleFailure()) {
            finish(1, *failure);
            return;
        }
        // After the last step has run, later ticks do nothing until finish stops the timer.
        if (step_ >= steps_.size()) {
            return;
        }
        Step& step = steps_[step_];
        if (step.ready()) {
            say(QStringLiteral("step: ") + step.description);
            // step_ moves on before act() runs, so a notice brought up by the Verify press is
            // judged against the final step and is not taken as a failure.
            ++step_;
            stepClock_.restart();
            step.act();
        } else if (stepClock_.elapsed() > stepTimeoutMilliseconds) {
            finish(1, QStringLiteral("timed out waiting to ") + step.description +
                          QStringLiteral("; status: ") + view_.workspace().liveReadStatus());
        }
    }

    /// A failure panel or an unexpected notice, in words.
    std::optional<QString> visibleFailure() const {
        const ResultPanel& panel = view_.resultPanel();
        if (panel.isVisible() && panel.kind() == ResultPanel::Kind::readFailure) {
            return QStringLiteral("Read Failed: ") + panel.message();
        }
        // With seven steps, a notice counts as a failure while step_ is 0 to 5; once the Verify
        // press has moved step_ to 6, the notice is left to finishWithNotice.
        if (QMessageBox* notice = view_.notice(); notice && step_ < steps_.size() - 1) {
            return QStringLiteral("notice: ") + notice->text() + QStringLiteral(": ") +
                   notice->informativeText();
        }
        return std::nullopt;
    }

    void finishWithNotice() {
        QMessageBox* notice = view_.notice();
        const QString expected = model_ + QStringLiteral(" programming verified");
        const QString text = notice->text() + QStringLiteral(": ") + notice->informativeText();
        // Only the main text is compared; the informative text is printed but not checked.
        if (notice->text() != expected) {
            finish(1, QStringLiteral("notice: ") + text);
            return;
        }
        say(QStringLiteral("verified: ") + text);
        pressAccessible(notice, QStringLiteral("OK"));
        finish(0, QStringLiteral("full pass complete"));
    }

    void finish(int code, const QString& message) {
        timer_.stop();
        say(message);
        // The timer is already stopped, so no further step runs during the 300 ms before the exit.
        QTimer::singleShot(300, [code] { QApplication::exit(code); });
    }

    bool enabled(const char* name) const {
        QAccessibleInterface* control = findAccessible(&app_.window(), QString::fromUtf8(name));
        // A control that is not found counts as not enabled, so the step keeps waiting instead of
        // failing.
        return control && !control->state().disabled;
    }

    bool visible(const char* name) const {
        // Visible here means only that the accessibility tree holds a control with this name.
        return findAccessible(&app_.window(), QString::fromUtf8(name)) != nullptr;
    }

    void press(const char* name) {
        if (!pressAccessible(&app_.window(), QString::fromUtf8(name))) {
            finish(1, QStringLiteral("could not press ") + QString::fromUtf8(name));
        }
    }

    /// Picks `entry` in the picker named `name` with the keyboard, as a technician would.
    void choose(const QString& name, const QString& entry) {
        QAccessibleInterface* control = findAccessible(&app_.window(), name);
        auto* picker = control ? qobject_cast<QComboBox*>(control->object()) : nullptr;
        if (!picker) {
            finish(1, QStringLiteral("no picker named ") + name);
            return;
        }
        picker->setFocus();
        // Home puts the picker on its first entry, then at most count() Down presses follow, so a
        // missing entry ends after one pass: with entries A, B and C and C wanted, Home picks A
        // and two Downs reach C.
        sendKey(picker, Qt::Key_Home);
        for (int i = 0; i < picker->count() && picker->currentText() != entry; ++i) {
            sendKey(picker, Qt::Key_Down);
        }
        if (picker->currentText() != entry) {
            finish(1, name + QStringLiteral(" offers no ") + entry);
        }
    }

    static void sendKey(QWidget* target, Qt::Key key) {
        // sendEvent delivers both events synchronously, so currentText has already changed when
        // the loop checks it.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    FerrolinkApp& app_;
    ContentView& view_;
    QString model_;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    QTimer timer_;
    QElapsedTimer stepClock_;
    QElapsedTimer restartWait_;
    int restartMs_ = 0;
};

}  // namespace

std::unique_ptr<QObject> startDriverFromEnvironment(FerrolinkApp& app) {
    const QString mode = qEnvironmentVariable("FERROLINK_DEMO_DRIVE");
    if (mode.isEmpty()) {
        return nullptr;
    }
    if (mode == QStringLiteral("first-frame")) {
        return std::make_unique<FirstFrameReporter>(app.content());
    }
    if (mode == QStringLiteral("full-pass") || mode.startsWith(QStringLiteral("full-pass:"))) {
        // "full-pass" has no part after ':', and an unknown model name gives no model either, so
        // both fall back to ZP5K; "full-pass:ZP5Ki" picks "ZP5Ki".
        const auto model = radioModelFromRaw(mode.section(QLatin1Char(':'), 1).toStdString());
        return std::make_unique<FullPassDriver>(app, model.value_or(RadioModel::zp5k));
    }
    say(QStringLiteral("FERROLINK_DEMO_DRIVE: unknown mode ") + mode);
    // The exit is queued, because QApplication::exit does nothing before the event loop is
    // running.
    QTimer::singleShot(0, [] { QApplication::exit(2); });
    return nullptr;
}

}  // namespace ferrolink::demo
