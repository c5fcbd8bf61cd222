#include "demo_drive/window_driver.hpp"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/demo/demo_cables.hpp"
#include "support/accessible_controls.hpp"
#include "ui/advanced_section.hpp"
#include "ui/backup_chooser.hpp"
#include "ui/content_view.hpp"
#include "ui/ferrolink_app.hpp"
#include "ui/main_bar.hpp"
#include "ui/prominent_button.hpp"
#include "ui/result_panel.hpp"
#include "workspace/restore_choices_model.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink::demo {

namespace {

constexpr int pollMilliseconds = 50;
constexpr qint64 stepTimeoutMilliseconds = 120'000;
/// How long a dialog or the window may take to be activated by the display server.
constexpr qint64 activationMilliseconds = 10'000;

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

    /// The same pass with the keyboard alone, each key pressed where the focus is; the focus must
    /// be where the next step is after the read, after "Complete" and after the verification.
    /// With FERROLINK_SHOTS set, the window is saved there after the read and after "Complete".
    void keyboardPass() {
        keyboard_ = true;
        const auto restartMs = static_cast<int>(
            std::chrono::duration<double, std::milli>(DemoCables::restartDelay).count() /
            demoSpeedFromEnvironment());
        const QString cable = QStringLiteral("ttyUSB-simulated-") + model_;
        MainBar& bar = view_.mainBar();
        steps_ = {
            {QStringLiteral("Down on the radio type, where the focus starts, until ") + model_,
             [this, &bar] { return focused(&bar.radioTypePicker()); },
             [this, &bar] {
                 while (bar.radioTypePicker().currentText() != model_ && key(Qt::Key_Down)) {
                 }
             }},
            {QStringLiteral("Tab to the cable, Down until ") + cable,
             [this, &bar] { return focused(&bar.radioTypePicker()); },
             [this, &bar, cable] {
                 key(Qt::Key_Tab);
                 for (int i = 0; i < 8 && bar.cablePicker().currentText() != cable; ++i) {
                     key(Qt::Key_Down);
                 }
             }},
            {QStringLiteral("Alt+R"), [&bar] { return bar.readButton().isEnabled(); },
             [this] { key(Qt::Key_R, Qt::AltModifier); }},
            {QStringLiteral("Return on Program, which has the focus after the read"),
             [this, &bar] { return focused(&bar.programButton()); },
             [this] {
                 shoot(QStringLiteral("focus-after-read"));
                 key(Qt::Key_Return);
             }},
            {QStringLiteral("Return on the OK of \"Complete\""),
             [this] { return focused(&view_.resultPanel().okButton()); },
             [this] {
                 shoot(QStringLiteral("complete"));
                 key(Qt::Key_Return);
                 sinceWrite_.start();
             }},
            {QStringLiteral("Alt+D, with the focus on the radio type after \"Complete\""),
             [this, &bar] {
                 return focused(&bar.radioTypePicker()) && sinceWrite_.elapsed() > 600;
             },
             [this] {
                 shoot(QStringLiteral("focus-after-complete"));
                 key(Qt::Key_D, Qt::AltModifier);
             }},
            {QStringLiteral("Alt+V after the radio's restart"),
             [this, restartMs] {
                 const QPushButton& verify = view_.advanced().verifyButton();
                 return sinceWrite_.elapsed() > restartMs + 200 && verify.isVisible() &&
                        verify.isEnabled();
             },
             [this] { key(Qt::Key_V, Qt::AltModifier); }},
        };
        expected_ = QStringLiteral("notice: ") + model_ + QStringLiteral(" programming verified");
        start();
    }

    /// Reads, programs with the cable pulled part of the way through the write, then switches the
    /// fault off and presses "Restore Backup" on the notice of the stopped write, confirms the
    /// restore, acknowledges "Complete" and verifies after the radio's restart; then opens
    /// "Restore Backup…" from "More" to show the backups. With FERROLINK_SHOTS set, the notice,
    /// the question, "Complete", the verification and the chooser are saved there.
    void restorePass() {
        const QString fault = QStringLiteral("Cable pulled during a transfer");
        const auto restartMs = static_cast<int>(
            std::chrono::duration<double, std::milli>(DemoCables::restartDelay).count() /
            demoSpeedFromEnvironment());
        steps_ = {
            chooseStep(),
            pressStep("Read Radio"),
            faultStep(fault, "Program"),
            pressStep("Program"),
            {QStringLiteral("switch the fault off, press Restore Backup on the notice"),
             [this] {
                 const QMessageBox* notice = view_.notice();
                 return notice && notice->text() == QStringLiteral("Company programming stopped");
             },
             [this, fault] {
                 shootOver(view_.notice(), QStringLiteral("stopped-write-notice"));
                 setFault(fault, false);
                 if (!pressAccessible(view_.notice(), QStringLiteral("Restore Backup"))) {
                     finish(1, QStringLiteral("the notice offers no Restore Backup"));
                 }
             }},
            {QStringLiteral("press Restore in the question"),
             [this] { return question(QStringLiteral("Restore Backup")) != nullptr; },
             [this] {
                 QMessageBox* asked = question(QStringLiteral("Restore Backup"));
                 say(QStringLiteral("question: ") + asked->informativeText());
                 if (asked->defaultButton() == nullptr ||
                     asked->defaultButton()->text() != QStringLiteral("Cancel")) {
                     finish(1, QStringLiteral("the question's default is not Cancel"));
                     return;
                 }
                 shootOver(asked, QStringLiteral("restore-confirmation"));
                 if (!pressAccessible(asked, QStringLiteral("Restore"))) {
                     finish(1, QStringLiteral("could not press Restore"));
                 }
             }},
            {QStringLiteral("acknowledge the Complete panel"),
             [this] { return visible("Complete"); },
             [this] {
                 say(QStringLiteral("Complete: ") + view_.resultPanel().message());
                 shoot(QStringLiteral("restore-complete"));
                 press("OK");
             }},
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
        passing_ = QStringLiteral("notice: Company programming stopped");
        expected_ = QStringLiteral("notice: ") + model_ + QStringLiteral(" restore verified");
        finale_ = [this] { showBackups(); };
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
        const auto outcome = visibleOutcome();
        if (outcome && !passing_.isEmpty() && outcome->startsWith(passing_)) {
            if (!passingSaid_) {
                say(*outcome);
                passingSaid_ = true;
            }
        } else if (outcome) {
            if (outcome->startsWith(expected_)) {
                say(*outcome);
                if (finale_) {
                    timer_.stop();
                    stepClock_.restart();
                    finale_();
                    return;
                }
                if (keyboard_) {
                    stepClock_.restart();
                    finishWithKeys();
                    return;
                }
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

    /// The verification's notice closed, "Restore Backup…" opened from "More": the backups, newest
    /// first, saved when FERROLINK_SHOTS is set; then the chooser is closed.
    void showBackups() {
        if (QMessageBox* notice = view_.notice()) {
            if (!verifiedClosing_) {
                verifiedClosing_ = true;
                shootOver(notice, QStringLiteral("restore-verified"));
                pressAccessible(notice, QStringLiteral("OK"));
            }
            QTimer::singleShot(pollMilliseconds, this, [this] { showBackups(); });
            return;
        }
        BackupChooser* chooser = app_.window().findChild<BackupChooser*>();
        if (!chooser) {
            for (QAction* entry : view_.advanced().moreMenu().actions()) {
                if (entry->text() == QStringLiteral("Restore &Backup\u2026") &&
                    entry->isEnabled()) {
                    say(QStringLiteral("step: More, Restore Backup\u2026"));
                    entry->trigger();
                }
            }
            chooser = app_.window().findChild<BackupChooser*>();
        }
        if (!chooser || chooser->model().isLoading() || !chooser->isActiveWindow()) {
            if (stepClock_.elapsed() > activationMilliseconds) {
                finish(1, QStringLiteral("no backup chooser"));
                return;
            }
            QTimer::singleShot(pollMilliseconds, this, [this] { showBackups(); });
            return;
        }
        say(QStringLiteral("chooser: ") + chooser->summary().text());
        for (int row = 0; row < chooser->model().rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < chooser->model().columnCount(); ++column) {
                cells.push_back(chooser->model().index(row, column).data().toString());
            }
            say(QStringLiteral("  ") + cells.join(QStringLiteral(" | ")));
        }
        shootOver(chooser, QStringLiteral("restore-chooser"));
        chooser->reject();
        finish(0, QStringLiteral("drive complete"));
    }

    /// The question box titled `title` that holds the keyboard now, if there is one.
    static QMessageBox* question(const QString& title) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isVisible() && box->text() == title ? box : nullptr;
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
                [this, ready] { return enabled(ready); }, [this, fault] { setFault(fault, true); }};
    }

    void setFault(const QString& fault, bool on) {
        const auto actions = app_.window().findChildren<QAction*>();
        for (QAction* action : actions) {
            if (action->text() == fault && action->isCheckable()) {
                action->setChecked(on);
                return;
            }
        }
        finish(1, QStringLiteral("no demo fault ") + fault);
    }

    /// The verification's notice: Return on its OK, which has the focus; then the focus must be
    /// on the radio type.
    /// A new dialog takes the keyboard when the display server activates its window, a moment
    /// after it shows (longer on a busy machine): a person sees it and then presses, so the drive
    /// waits for that activation, up to a step's time.
    void finishWithKeys() {
        timer_.stop();
        QMessageBox* notice = view_.notice();
        if (!notice || !focused(notice->button(QMessageBox::Ok))) {
            if (notice && stepClock_.elapsed() <= activationMilliseconds) {
                QTimer::singleShot(pollMilliseconds, this, [this] { finishWithKeys(); });
                return;
            }
            finish(1, QStringLiteral("the verification's OK does not have the focus"));
            return;
        }
        say(QStringLiteral("step: Return on the verification's OK"));
        key(Qt::Key_Return);
        stepClock_.restart();
        QTimer::singleShot(300, this, [this] { expectFocusOnRadioType(); });
    }

    /// After the notice closes, the window takes the keyboard back when the display server
    /// activates it again.
    void expectFocusOnRadioType() {
        if (!focused(&view_.mainBar().radioTypePicker())) {
            if (stepClock_.elapsed() <= activationMilliseconds && !view_.notice()) {
                QTimer::singleShot(pollMilliseconds, this, [this] { expectFocusOnRadioType(); });
                return;
            }
            finish(1, QStringLiteral("the focus is not on the radio type after the notice"));
            return;
        }
        say(QStringLiteral("the focus is on the radio type"));
        finish(0, QStringLiteral("drive complete"));
    }

    /// Whether the keyboard reaches `widget` now.
    static bool focused(const QWidget* widget) {
        return widget && QApplication::focusWidget() == widget && widget->isActiveWindow();
    }

    /// Presses `key` where the keyboard focus is, as the keyboard does; false when nothing has it.
    static bool key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* active = QApplication::activeModalWidget();
        if (!active) {
            active = QApplication::activeWindow();
        }
        QWidget* target = active && active->focusWidget() ? active->focusWidget() : active;
        if (!target) {
            return false;
        }
        QTest::keyClick(target, key, modifiers);
        return true;
    }

    /// Saves the window to FERROLINK_SHOTS/`name`.png when that folder is given.
    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("FERROLINK_SHOTS");
        if (!folder.isEmpty()) {
            const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
            app_.window().grab().save(file);
            say(QStringLiteral("saved ") + file);
        }
    }

    /// Saves the window with `dialog` drawn over it where it shows to FERROLINK_SHOTS/`name`.png
    /// when that folder is given.
    void shootOver(QWidget* dialog, const QString& name) {
        const QString folder = qEnvironmentVariable("FERROLINK_SHOTS");
        if (folder.isEmpty() || dialog == nullptr) {
            return;
        }
        QWidget& window = app_.window();
        QPixmap shot = window.grab();
        const QPixmap over = dialog->grab();
        QPoint at = dialog->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint());
        // Where the display server placed it elsewhere, it is shown centred on the window.
        if (!shot.rect().contains(QRect(at, over.deviceIndependentSize().toSize()))) {
            at = QPoint(
                (shot.deviceIndependentSize().width() - over.deviceIndependentSize().width()) / 2,
                (shot.deviceIndependentSize().height() - over.deviceIndependentSize().height()) /
                    2);
        }
        QPainter painter(&shot);
        painter.fillRect(QRect(at, over.deviceIndependentSize().toSize()).adjusted(-1, -1, 1, 1),
                         QColor(90, 90, 90));
        painter.drawPixmap(at, over);
        painter.end();
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        shot.save(file);
        say(QStringLiteral("saved ") + file);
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
    bool keyboard_ = false;
    /// An outcome on the way to the expected one, which the steps go on from.
    QString passing_;
    bool passingSaid_ = false;
    /// What follows the expected outcome before the drive ends; none ends it at once.
    std::function<void()> finale_;
    bool verifiedClosing_ = false;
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
    if (kind == QStringLiteral("keyboard-pass")) {
        auto driver = std::make_unique<WindowDriver>(app, model.value_or(RadioModel::zp5k));
        driver->keyboardPass();
        return driver;
    }
    if (kind == QStringLiteral("restore-pass")) {
        auto driver = std::make_unique<WindowDriver>(app, model.value_or(RadioModel::zp5k));
        driver->restorePass();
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
