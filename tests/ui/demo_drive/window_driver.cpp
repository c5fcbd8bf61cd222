#include "demo_drive/window_driver.hpp"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/demo/demo_cables.hpp"
#include "support/accessible_controls.hpp"
#include "ui/content_view.hpp"
#include "ui/ferrolink_app.hpp"
#include "ui/result_panel.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink::demo {

namespace {

constexpr int pollMilliseconds = 50;
constexpr qint64 stepTimeoutMilliseconds = 120'000;

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

/// One step of a drive: what to wait for, then what to do.
struct Step {
    QString description;
    std::function<bool()> ready;
    std::function<void()> act;
};

/// Drives the window through its controls, step by step, until it shows an outcome: the
/// read-failure panel or a notice. The drive succeeds when the outcome is the expected one.
class WindowDriver : public QObject {
public:
    WindowDriver(FerrolinkApp& app, RadioModel model)
        : app_(app), view_(app.content()), model_(QString::fromLatin1(rawValue(model).data())) {
        connect(&timer_, &QTimer::timeout, this, &WindowDriver::poll);
    }

    /// Reads, programs, acknowledges the "Complete" panel, waits for the radio's restart and
    /// verifies: the notice says the write was verified.
    void fullPass() {
        const auto restartMs = static_cast<int>(
            std::chrono::duration<double, std::milli>(DemoCables::restartDelay).count() /
            demoSpeedFromEnvironment());
        steps_ = {
            chooseStep(),
            pressStep("Read Radio"),
            pressStep("Program"),
            {QStringLiteral("acknowledge the Complete panel"),
             [this] { return visible("Complete"); }, [this] { press("OK"); }},
            {QStringLiteral("open Advanced channel tools"),
             [this] { return enabled("Advanced channel tools"); },
             [this] {
                 press("Advanced channel tools");
                 sinceWrite_.start();
             }},
            {QStringLiteral("press Verify Last Write (Optional) after the radio's restart"),
             [this, restartMs] {
                 return sinceWrite_.isValid() && sinceWrite_.elapsed() > restartMs + 200 &&
                        enabled("Verify Last Write (Optional)");
             },
             [this] { press("Verify Last Write (Optional)"); }},
        };
        expected_ = QStringLiteral("notice: ") + model_ + QStringLiteral(" programming verified");
        start();
    }

    /// Switches on the demo fault `fault` and runs into it: a read that fails, or for another
    /// radio attached after the read, a write that is refused.
    void faultPass(const QString& fault) {
        steps_ = {chooseStep()};
        if (fault == QStringLiteral("Another radio attached")) {
            steps_.push_back(pressStep("Read Radio"));
            steps_.push_back(faultStep(fault, "Program"));
            steps_.push_back(pressStep("Program"));
            expected_ = QStringLiteral("notice: Company programming stopped");
        } else {
            steps_.push_back(faultStep(fault, "Read Radio"));
            steps_.push_back(pressStep("Read Radio"));
            expected_ = QStringLiteral("Read Failed");
        }
        start();
    }

private:
    void start() {
        timer_.start(pollMilliseconds);
        stepClock_.start();
    }

    void poll() {
        if (const auto outcome = visibleOutcome()) {
            if (outcome->startsWith(expected_)) {
                say(*outcome);
                if (QMessageBox* notice = view_.notice()) {
                    pressAccessible(notice, QStringLiteral("OK"));
                }
                finish(0, QStringLiteral("drive complete"));
            } else {
                finish(1, QStringLiteral("unexpected ") + *outcome);
            }
            return;
        }
        if (step_ >= steps_.size()) {
            if (stepClock_.elapsed() > stepTimeoutMilliseconds) {
                finish(1, QStringLiteral("timed out waiting for ") + expected_);
            }
            return;
        }
        Step& step = steps_[step_];
        if (step.ready()) {
            say(QStringLiteral("step: ") + step.description);
            ++step_;
            stepClock_.restart();
            step.act();
        } else if (stepClock_.elapsed() > stepTimeoutMilliseconds) {
            finish(1, QStringLiteral("timed out waiting to ") + step.description +
                          QStringLiteral("; status: ") + view_.workspace().values().liveReadStatus);
        }
    }

    /// The read-failure panel or a notice, in words; nothing while neither is shown.
    std::optional<QString> visibleOutcome() const {
        const ResultPanel& panel = view_.resultPanel();
        if (panel.isVisible() && panel.kind() == ResultPanel::Kind::readFailure) {
            return QStringLiteral("Read Failed: ") + panel.message();
        }
        if (QMessageBox* notice = view_.notice()) {
            return QStringLiteral("notice: ") + notice->text() + QStringLiteral(": ") +
                   notice->informativeText();
        }
        return std::nullopt;
    }

    Step chooseStep() {
        const QString cable = QStringLiteral("ttyUSB-simulated-") + model_;
        return {QStringLiteral("choose ") + model_ + QStringLiteral(" on ") + cable,
                [this] { return view_.isVisible(); },
                [this, cable] {
                    choose(QStringLiteral("Radio type"), model_);
                    choose(QStringLiteral("Programming cable"), cable);
                }};
    }

    Step pressStep(const char* name) {
        return {QStringLiteral("press ") + QString::fromUtf8(name),
                [this, name] { return enabled(name); }, [this, name] { press(name); }};
    }

    /// Switches the demo fault on once `ready` can be pressed.
    Step faultStep(const QString& fault, const char* ready) {
        return {QStringLiteral("switch on the demo fault ") + fault,
                [this, ready] { return enabled(ready); },
                [this, fault] {
                    const auto actions = app_.window().findChildren<QAction*>();
                    for (QAction* action : actions) {
                        if (action->text() == fault && action->isCheckable()) {
                            action->setChecked(true);
                            return;
                        }
                    }
                    finish(1, QStringLiteral("no demo fault ") + fault);
                }};
    }

    void finish(int code, const QString& message) {
        timer_.stop();
        say(message);
        QTimer::singleShot(300, [code] { QApplication::exit(code); });
    }

    bool enabled(const char* name) const {
        QAccessibleInterface* control = findAccessible(&app_.window(), QString::fromUtf8(name));
        return control && !control->state().disabled;
    }

    bool visible(const char* name) const {
        return findAccessible(&app_.window(), QString::fromUtf8(name)) != nullptr;
    }

    void press(const char* name) {
        if (!pressAccessible(&app_.window(), QString::fromUtf8(name))) {
            finish(1, QStringLiteral("could not press ") + QString::fromUtf8(name));
        }
    }

    /// Picks `entry` in the picker named `name` with the keyboard, as a technician would.
    void choose(const QString& name, const QString& entry) {
        QAccessibleInterface* control = findAccessible(&app_.window(), name, QAccessible::ComboBox);
        auto* picker = control ? qobject_cast<QComboBox*>(control->object()) : nullptr;
        if (!picker) {
            finish(1, QStringLiteral("no picker named ") + name);
            return;
        }
        picker->setFocus();
        sendKey(picker, Qt::Key_Home);
        for (int i = 0; i < picker->count() && picker->currentText() != entry; ++i) {
            sendKey(picker, Qt::Key_Down);
        }
        if (picker->currentText() != entry) {
            finish(1, name + QStringLiteral(" offers no ") + entry);
        }
    }

    static void sendKey(QWidget* target, Qt::Key key) {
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
    QString expected_;
    QTimer timer_;
    QElapsedTimer stepClock_;
    QElapsedTimer sinceWrite_;
};

}  // namespace

std::unique_ptr<QObject> startDriver(FerrolinkApp& app, const QString& mode) {
    const QString kind = mode.section(QLatin1Char(':'), 0, 0);
    const auto model = radioModelFromRaw(mode.section(QLatin1Char(':'), 1, 1).toStdString());
    if (kind == QStringLiteral("full-pass")) {
        auto driver = std::make_unique<WindowDriver>(app, model.value_or(RadioModel::zp5k));
        driver->fullPass();
        return driver;
    }
    if (kind == QStringLiteral("fault")) {
        auto driver = std::make_unique<WindowDriver>(app, model.value_or(RadioModel::zp5k));
        driver->faultPass(mode.section(QLatin1Char(':'), 2));
        return driver;
    }
    say(QStringLiteral("demo_drive: unknown drive ") + mode);
    QTimer::singleShot(0, [] { QApplication::exit(2); });
    return nullptr;
}

}  // namespace ferrolink::demo
