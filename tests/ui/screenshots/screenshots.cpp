// Renders the window's main states to PNG files, at the window's ideal size and at its minimum
// of 1080 by 260, for looking at and for the README. Run by scripts/screenshots; not a test.
//
//     FERROLINK_SCREENSHOTS=folder ui_screenshots

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include "sim/fault_plan.hpp"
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

QString folder() {
    const QString chosen = qEnvironmentVariable("FERROLINK_SCREENSHOTS");
    return chosen.isEmpty() ? QStringLiteral("screenshots") : chosen;
}

/// Saves the window as `name`.png at its ideal size and as `name`-minimum.png at its smallest.
void capture(WindowFixture& window, const QString& name) {
    QMainWindow& top = window.window();
    QDir().mkpath(folder());
    for (const bool minimum : {false, true}) {
        if (minimum) {
            top.resize(top.minimumSize());
        } else {
            top.resize(top.sizeHint().width(), std::max(top.height(), top.sizeHint().height()));
        }
        QTest::qWait(50);
        const QString file = folder() + QLatin1Char('/') + name +
                             (minimum ? QStringLiteral("-minimum") : QString()) +
                             QStringLiteral(".png");
        ASSERT_TRUE(top.grab().save(file)) << file.toStdString();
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
    ASSERT_TRUE(window.choose(window.bar().radioTypePicker(), QStringLiteral("ZP5K")));
    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    // Held once long enough for the workspace to publish the blocks that follow, then again.
    window.gate.pauseAtWrite(300);
    ASSERT_TRUE(window.press(QStringLiteral("Read Radio")));
    ASSERT_TRUE(waitUntil([&] { return window.gate.paused(); }));
    QTest::qWait(80);
    window.gate.pauseAtWrite(330);
    window.gate.release();
    ASSERT_TRUE(waitUntil([&] { return window.gate.paused(); }));
    ASSERT_TRUE(waitUntil([&] { return window.workspace().values().progressDone > 0; }, 3000));
    // A turn of the triangle that shows it is turning.
    QTest::qWait(170);
    capture(window, QStringLiteral("reading"));
    window.gate.release();
}

TEST(Screenshots, Complete) {
    WindowFixture window;
    window.readAndProgram();
    capture(window, QStringLiteral("complete"));
}

TEST(Screenshots, ReadFailed) {
    WindowFixture window;
    window.link.radio().faults().replies.push_back(sim::ReplyFault::silence(sim::RequestMatch{}));
    window.read();
    ASSERT_TRUE(window.view().resultPanel().isVisible());
    capture(window, QStringLiteral("read-failed"));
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

TEST(Screenshots, FleetRecords) {
    WindowFixture window;
    const std::filesystem::path backups = window.link.context.backupFolder;
    for (int cable = 0; cable < 2; ++cable) {
        test_support::FleetFolder fleet(backups / ("ttyUSB" + std::to_string(cable)));
        for (int i = cable; i < 24; i += 2) {
            const RadioModel model = i % 3 == 0 ? RadioModel::zp5ki : RadioModel::zp5k;
            const std::string serial =
                (model == RadioModel::zp5k ? "5K26041" : "KI26093") + std::to_string(10 + i);
            const auto before = fleet.read(model, serial);
            if (i % 7 != 5) {
                fleet.write(before);
            }
            if (i % 7 != 5 && i % 5 != 2) {
                fleet.verify(before);
            }
        }
    }
    window.advanced().moreMenu().actions().back()->trigger();
    auto* records = window.window().findChild<FleetRecordsWindow*>();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !records->model().isLoading(); }));
    QTest::qWait(50);
    QDir().mkpath(folder());
    const QString file = folder() + QStringLiteral("/fleet-records.png");
    ASSERT_TRUE(records->grab().save(file)) << file.toStdString();
    records->notVerifiedOnly().click();
    QTest::qWait(50);
    ASSERT_TRUE(records->grab().save(folder() + QStringLiteral("/fleet-records-not-verified.png")));
    std::printf("%s %dx%d\n", file.toLocal8Bit().constData(), records->width(), records->height());
}

}  // namespace
}  // namespace ferrolink
