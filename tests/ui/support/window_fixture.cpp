/*
 * Drives the whole window the way a user would. The constructor builds the app on the simulated
 * link, with every port opened through the gate, scripted files, and a key quiet-period clock that
 * the test controls. The helpers pick, press and type through real key and accessibility events.
 * They poll with waitUntil, which keeps the event loop turning so the window and radio operations
 * can progress. Teardown releases the gate first, so a held operation can finish before the app is
 * destroyed.
 */
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "link/port_configuration.hpp"
#include "support/accessible_controls.hpp"
#include "ui/key_quiet_period.hpp"

namespace ferrolink::test_support {

// Polls every 2 ms, and qWait processes events between looks, so conditions that depend on queued
// signals can come true. A condition that is already true returns at once, with no wait.
bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QTest::qWait(2);
    }
    return true;
}

// gate is built from link.context.openPort, which works because link is declared before gate and
// is already constructed.
WindowFixture::WindowFixture(RadioModel model) : link(model), gate(link.context.openPort) {
    WorkspaceEnvironment environment;
    environment.radio = link.context;
    environment.radio.openPort = gate.opener();
    environment.deviceNames = [] { return std::vector<std::string>{"ttyUSB1", "ttyUSB0"}; };
    // The copy is taken after openPort was replaced, so it carries the gated opener.
    environment.releaseCable = [context = environment.radio](const std::string& path) {
        NorixSerialReader::releaseConnection(path, context);
    };
    environment.files = &files;
    environment.checkCable = simulatedCableCheck();
    app = std::make_unique<FerrolinkApp>(std::move(environment));
    // keyClockHeld is read on every look, so holdTime() takes effect at the next look.
    view().keyQuietPeriod().setClock([this] {
        if (!keyClockHeld) {
            keyClock += 1000;
        }
        return keyClock;
    });
    // Asked before reading or programming again the radio just written, the test goes ahead.
    view().setRadioConfirmation([](const RadioQuestion&) { return true; });
    app->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
}

// Release comes before the wait: an operation held at the gate would never end, and waitUntilIdle
// would time out after its default 10 s.
WindowFixture::~WindowFixture() {
    gate.release();
    waitUntilIdle();
    app.reset();
}

bool WindowFixture::choose(QComboBox& picker, const QString& entry) {
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_Home);
    // Home puts the picker on its first entry, and at most count() presses of Down then reach any
    // entry. An absent entry ends the loop on the last entry, so the function returns false.
    for (int i = 0; i < picker.count() && picker.currentText() != entry; ++i) {
        QTest::keyClick(&picker, Qt::Key_Down);
    }
    return picker.currentText() == entry;
}

bool WindowFixture::press(const QString& name) {
    // The button is looked up before the press so that its isDown state can be watched afterwards.
    QAccessibleInterface* control = findAccessible(&window(), name);
    auto* button = control ? qobject_cast<QAbstractButton*>(control->object()) : nullptr;
    if (!pressAccessible(&window(), name)) {
        return false;
    }
    // An accessible press is an animated click: the button comes up 100 ms later.
    return !button || waitUntil([button] { return !button->isDown(); });
}

bool WindowFixture::waitUntilIdle() {
    const WorkspaceModel& ws = workspace();
    return waitUntil([&ws] {
        return !ws.values().isLiveReading && !ws.values().isProgramming &&
               !ws.values().isRefreshingConnection;
    });
}

void WindowFixture::read(const QString& model, const QString& cable) {
    ASSERT_TRUE(choose(bar().radioTypePicker(), model));
    ASSERT_TRUE(choose(bar().cablePicker(), cable));
    // The press starts the read at once; the window waits for its outcome.
    ASSERT_TRUE(press(QStringLiteral("Read Radio")));
    ASSERT_TRUE(waitUntilIdle());
}

void WindowFixture::type(int key, Qt::KeyboardModifiers modifiers) {
    // The keyboard reaches the focus of the active window: a dialog's over the window's.
    QWidget* active = QApplication::activeModalWidget();
    if (!active) {
        active = QApplication::activeWindow() ? QApplication::activeWindow() : &window();
    }
    QWidget* target = active->focusWidget() ? active->focusWidget() : active;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    if (modifiers & Qt::AltModifier) {
        // A mnemonic presses its button as an animated click, which comes up 100 ms later.
        QTest::qWait(150);
    }
    QCoreApplication::processEvents();
}

void WindowFixture::startReadHeldAt(int write) {
    ASSERT_TRUE(choose(bar().radioTypePicker(), QStringLiteral("ZP5K")));
    ASSERT_TRUE(choose(bar().cablePicker(), QStringLiteral("ttyUSB0")));
    gate.pauseAtWrite(write);
    ASSERT_TRUE(press(QStringLiteral("Read Radio")));
    ASSERT_TRUE(waitUntil([this] { return gate.paused(); }));
}

void WindowFixture::readAndProgram() {
    read();
    ASSERT_TRUE(workspace().values().autoReadyModel);
    ASSERT_TRUE(press(QStringLiteral("Program")));
    ASSERT_TRUE(waitUntil([this] { return workspace().values().showingProgramComplete; }));
    ASSERT_TRUE(waitUntilIdle());
}

}  // namespace ferrolink::test_support
