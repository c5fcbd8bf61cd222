// Renders the window's main states to PNG files, at the window's ideal size and at its minimum
// of 1080 by 260, for looking at and for the README. Run by scripts/screenshots; not a test.
//
//     FERROLINK_SCREENSHOTS=folder ui_screenshots

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "link/cable_discovery.hpp"
#include "sim/fault_plan.hpp"
#include "support/fake_device_tree.hpp"
#include "support/fleet_folder.hpp"
#include "support/window_fixture.hpp"
#include "ui/channel_table.hpp"
#include "ui/fleet_records_window.hpp"
#include "ui/prominent_button.hpp"
#include "ui/result_panel.hpp"
#include "workspace/fleet_records_model.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

// Folder from FERROLINK_SCREENSHOTS, or "screenshots" under the working directory when that is
// unset or empty.
QString folder() {
    const QString chosen = qEnvironmentVariable("FERROLINK_SCREENSHOTS");
    return chosen.isEmpty() ? QStringLiteral("screenshots") : chosen;
}

/// Saves the window as `name`.png at its ideal size and as `name`-minimum.png at its smallest.
void capture(WindowFixture& window, const QString& name) {
    QMainWindow& top = window.window();
    // Makes the folder and any parents; a folder that already exists is left as it is.
    QDir().mkpath(folder());
    // Ideal size first, then minimum, so the window is left at its minimum size afterwards.
    for (const bool minimum : {false, true}) {
        if (minimum) {
            top.resize(top.minimumSize());
        } else {
            // Width from the size hint; the height is the larger of the current one and the
            // hint's, so a taller window is not shrunk.
            top.resize(top.sizeHint().width(), std::max(top.height(), top.sizeHint().height()));
        }
        // Lets the resize lay out and repaint before the grab.
        QTest::qWait(50);
        const QString file = folder() + QLatin1Char('/') + name +
                             (minimum ? QStringLiteral("-minimum") : QString()) +
                             QStringLiteral(".png");
        ASSERT_TRUE(top.grab().save(file)) << file.toStdString();
        // Prints the path and size for the script that runs these.
        std::printf("%s %dx%d\n", file.toLocal8Bit().constData(), top.width(), top.height());
    }
}

TEST(Screenshots, Idle) {
    WindowFixture window;
    capture(window, QStringLiteral("idle"));
}

TEST(Screenshots, ReadyWithProgramPulsing) {
    WindowFixture window;
    window.read();
    ProminentButton& program = window.bar().programButton();
    ASSERT_TRUE(program.isPulsing());
    // At the height of a pulse.
    ASSERT_TRUE(waitUntil([&] { return program.pulse() > 0.97; }, 3000));
    capture(window, QStringLiteral("ready"));
}

TEST(Screenshots, Reading) {
    WindowFixture window;
    // Held once long enough for the workspace to publish the blocks that follow, then again.
    ASSERT_NO_FATAL_FAILURE(window.startReadHeldAt(300));
    QTest::qWait(80);
    window.gate.pauseAtWrite(330);
    window.gate.release();
    ASSERT_TRUE(waitUntil([&] { return window.gate.paused(); }));
    ASSERT_TRUE(waitUntil([&] { return window.workspace().values().progressDone > 0; }, 3000));
    // A turn of the triangle that shows it is turning.
    QTest::qWait(170);
    capture(window, QStringLiteral("reading"));
    // Lets the held read go on.
    window.gate.release();
}

TEST(Screenshots, Complete) {
    WindowFixture window;
    window.readAndProgram();
    capture(window, QStringLiteral("complete"));
}

TEST(Screenshots, ReadFailed) {
    WindowFixture window;
    // A silence fault with a default RequestMatch, added before the read, leaves the read failed
    // with the result panel showing.
    window.link.radio().faults().replies.push_back(sim::ReplyFault::silence(sim::RequestMatch{}));
    window.read();
    ASSERT_TRUE(window.view().resultPanel().isVisible());
    capture(window, QStringLiteral("read-failed"));
}

TEST(Screenshots, FailureNotice) {
    WindowFixture window;
    window.read();
    // Here the fault comes after a good read, so it is Program that fails and raises a notice;
    // only the notice is grabbed, at one size.
    window.link.radio().faults().replies.push_back(sim::ReplyFault::silence(sim::RequestMatch{}));
    ASSERT_TRUE(window.press(QStringLiteral("Program")));
    ASSERT_TRUE(waitUntil([&] { return window.view().notice() != nullptr; }));
    QTest::qWait(50);
    const QString file = folder() + QStringLiteral("/notice-failure.png");
    ASSERT_TRUE(window.view().notice()->grab().save(file)) << file.toStdString();
    std::printf("%s\n", file.toLocal8Bit().constData());
}

TEST(Screenshots, CloseWithAnUnverifiedWrite) {
    WindowFixture window;
    window.readAndProgram();
    // The question is a dialog of its own: saved, then answered "Cancel", once it shows.
    bool saved = false;
    // Fires 300 ms later, while close is waiting on its question; any visible message box is
    // grabbed, then rejected, which is the "Cancel".
    QTimer::singleShot(300, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* question = qobject_cast<QMessageBox*>(top);
            if (question && question->isVisible()) {
                saved = question->grab().save(folder() + QStringLiteral("/close-unverified.png"));
                question->reject();
            }
        }
    });
    // close returns false because the question was answered "Cancel".
    EXPECT_FALSE(window.window().close());
    EXPECT_TRUE(saved);
}

TEST(Screenshots, AdvancedWithTheTable) {
    WindowFixture window;
    window.read();
    window.view().setAdvancedExpanded(true);
    // The last digital channels over the first analog ones: the note and the tone fields.
    ChannelTable& table = window.advanced().table();
    table.scrollTo(table.model()->index(11, 0), QAbstractItemView::PositionAtTop);
    capture(window, QStringLiteral("advanced"));
}

/// The picker's list open, with the tooltip of its entry `row`, drawn over the window at their
/// places on the screen.
QPixmap pickerWithTooltip(QMainWindow& top, QComboBox& picker, int row) {
    // Opens the list and gives it time to show before its entries are placed.
    picker.showPopup();
    QTest::qWait(100);
    QAbstractItemView& list = *picker.view();
    list.setCurrentIndex(list.model()->index(row, 0));  // the entry under the pointer
    const QRect entry = list.visualRect(list.model()->index(row, 0));
    // The tooltip is shown by hand at the entry's centre in screen coordinates, with the entry's
    // ToolTipRole text.
    QToolTip::showText(list.viewport()->mapToGlobal(entry.center()),
                       picker.itemData(row, Qt::ToolTipRole).toString(), list.viewport());
    QTest::qWait(200);
    // Layers are the window, the list's own window and any visible QTipLabel, the class of Qt's
    // tooltip windows.
    std::vector<QWidget*> layers{&top, list.window()};
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            layers.push_back(widget);
        }
    }
    QRect bounds;
    for (QWidget* layer : layers) {
        // The union of each layer's screen rectangle; for example, a window at (0,0) sized 800x600
        // with a tooltip at (700,650) sized 200x30 gives 900x680.
        bounds |= QRect(layer->mapToGlobal(QPoint(0, 0)), layer->size());
    }
    QPixmap shot(bounds.size());
    // Dark grey fills any part of the rectangle that no layer covers.
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    for (QWidget* layer : layers) {
        // Each layer is drawn at its screen position minus the rectangle's top-left, in list
        // order, so the list and the tooltip land over the window.
        painter.drawPixmap(layer->mapToGlobal(QPoint(0, 0)) - bounds.topLeft(), layer->grab());
    }
    return shot;
}

TEST(Screenshots, CablePickerTooltip) {
    // Two fake devices, each with a stable name, so the cable picker lists both.
    test_support::FakeDeviceTree fake;
    fake.addDevice("ttyUSB0");
    fake.addDevice("ttyUSB1");
    fake.addStableName("ttyUSB0", "usb-Maker_Cable_FL0001-if00-port0");
    fake.addStableName("ttyUSB1", "usb-Maker_Cable_FL0002-if00-port0");
    test_support::SimulatedLink link(RadioModel::zp5k);
    test_support::ScriptedFiles files;
    WorkspaceEnvironment environment;
    environment.radio = link.context;
    environment.deviceNames = [&fake] { return deviceNames(fake.devices()); };
    environment.files = &files;
    environment.deviceFolder = fake.devices();
    // The app is built by hand instead of with WindowFixture, so its environment can use the fake
    // tree's device names and folder.
    FerrolinkApp app(std::move(environment));
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    QMainWindow& top = app.window();
    top.resize(top.sizeHint());
    QTest::qWait(50);

    const QPixmap shot = pickerWithTooltip(top, app.content().mainBar().cablePicker(), 2);
    QDir().mkpath(folder());
    const QString file = folder() + QStringLiteral("/cable-picker-tooltip.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    std::printf("%s %dx%d\n", file.toLocal8Bit().constData(), shot.width(), shot.height());
    // Closes the list left open by the capture.
    app.content().mainBar().cablePicker().hidePopup();
}

TEST(Screenshots, FleetRecords) {
    WindowFixture window;
    const std::filesystem::path backups = window.link.context.backupFolder;
    // Two cable folders: cable 0 takes the even i and cable 1 the odd, 12 radios each.
    for (int cable = 0; cable < 2; ++cable) {
        test_support::FleetFolder fleet(backups / ("ttyUSB" + std::to_string(cable)));
        for (int i = cable; i < 24; i += 2) {
            // Every third i is a ZP5Ki; the serial is a prefix plus 10 + i, so i = 4 gives
            // "5K2604114" and i = 3 gives "KI2609313".
            const RadioModel model = i % 3 == 0 ? RadioModel::zp5ki : RadioModel::zp5k;
            const std::string serial =
                (model == RadioModel::zp5k ? "5K26041" : "KI26093") + std::to_string(10 + i);
            const auto before = fleet.read(model, serial);
            // Radios with i % 7 == 5 (5, 12, 19) are only read. Those with i % 5 == 2 (2, 7, 17,
            // 22) are written but not verified.
            if (i % 7 != 5) {
                fleet.write(before);
            }
            if (i % 7 != 5 && i % 5 != 2) {
                fleet.verify(before);
            }
            // Radios given back what they held before the company write, one verified.
            if (i % 9 == 4) {
                // Restores happen at i = 4, 13 and 22, and are verified when i is even.
                const auto restored = fleet.read(model, serial);
                fleet.restore(restored, before);
                if (i % 2 == 0) {
                    fleet.verifyRestore(restored, before);
                }
            }
        }
    }
    // Opens the fleet records through the last entry of the "More" menu, so it depends on that
    // entry's place.
    window.advanced().moreMenu().actions().back()->trigger();
    auto* records = window.window().findChild<FleetRecordsWindow*>();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !records->model().isLoading(); }));
    QTest::qWait(50);
    QDir().mkpath(folder());
    const QString file = folder() + QStringLiteral("/fleet-records.png");
    ASSERT_TRUE(records->grab().save(file)) << file.toStdString();
    // Turns on the not-verified-only filter for the second shot.
    records->notVerifiedOnly().click();
    QTest::qWait(50);
    ASSERT_TRUE(records->grab().save(folder() + QStringLiteral("/fleet-records-not-verified.png")));
    std::printf("%s %dx%d\n", file.toLocal8Bit().constData(), records->width(), records->height());
}

}  // namespace
}  // namespace ferrolink
