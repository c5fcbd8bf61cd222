#pragma once

#include <QComboBox>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "support/port_gate.hpp"
#include "support/simulated_link.hpp"
#include "ui/advanced_section.hpp"
#include "ui/content_view.hpp"
#include "ui/ferrolink_app.hpp"
#include "ui/main_bar.hpp"
#include "workspace/workspace_fixture.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink::test_support {

/// Processes events until `condition` holds or `milliseconds` have passed; whether it held.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10'000);

/// The whole window, shown offscreen, on a workspace whose cables "/dev/ttyUSB0" and
/// "/dev/ttyUSB1" both reach one simulated radio of `model` in virtual time, with scripted plan
/// dialogs and a gate to hold a transfer in the middle.
///
///     WindowFixture window;
///     window.choose(window.bar().radioTypePicker(), "ZP5K");
///     window.choose(window.bar().cablePicker(), "ttyUSB0");
///     ASSERT_TRUE(window.press("Read Radio"));
///     ASSERT_TRUE(window.waitUntilIdle());
struct WindowFixture {
    explicit WindowFixture(RadioModel model = RadioModel::zp5k);
    ~WindowFixture();

    ContentView& view() const { return app->content(); }
    WorkspaceModel& workspace() const { return view().workspace(); }
    MainBar& bar() const { return view().mainBar(); }
    AdvancedSection& advanced() const { return view().advanced(); }
    QMainWindow& window() const { return app->window(); }

    /// Picks `entry` in `picker` with the keyboard, as a user would; false if it is not offered.
    bool choose(QComboBox& picker, const QString& entry);
    /// Presses the visible control named `name` through the accessibility interface and waits for
    /// the press to land; false when there is no such enabled control.
    bool press(const QString& name);
    /// Waits until no radio operation or cable release runs.
    bool waitUntilIdle();

    /// Chooses the model and cable and reads the radio through the window.
    void read(const QString& model = QStringLiteral("ZP5K"),
              const QString& cable = QStringLiteral("ttyUSB0"));
    /// Chooses the ZP5K on "ttyUSB0" and starts a read through the window, held by the gate at its
    /// `write`-th request (see PortGate); release the gate to let it go on.
    void startReadHeldAt(int write);
    /// Reads, then programs through the window; the "Complete" panel is left showing.
    void readAndProgram();

    /// Stops the clock of the window's key quiet period: until `passTime()`, a key after a panel
    /// or dialog closes reaches nothing. Until then the clock runs a second per look, so no test
    /// waits for it.
    void holdTime() { keyClockHeld = true; }
    void passTime(qint64 milliseconds) { keyClock += milliseconds; }
    /// Presses `key` with `modifiers` where the keyboard focus is, as the keyboard does.
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    SimulatedLink link;
    ScriptedFiles files;
    PortGate gate;
    std::unique_ptr<FerrolinkApp> app;
    qint64 keyClock = 0;
    bool keyClockHeld = false;
};

}  // namespace ferrolink::test_support
