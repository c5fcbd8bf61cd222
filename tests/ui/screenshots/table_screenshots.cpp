// Renders the channel table's editing states to PNG files, the advanced section only, for looking
// at: the current cell, a field being typed, a refused frequency, the power list open, the table
// resting during a read, and the list of the plan's issues. Run with ui_screenshots.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "support/window_fixture.hpp"
#include "ui/channel_table.hpp"
#include "ui/plan_issues_list.hpp"
#include "workspace/channel_row.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

/// The window with the advanced section open, after a read, on line `row`'s cell `column`.
struct TableShots : WindowFixture {
    // With readFirst false the window is left unread for tests that start their own read; the
    // height is fixed at 760 while the width comes from the hint.
    explicit TableShots(bool readFirst = true) {
        if (readFirst) {
            read();
        }
        view().setAdvancedExpanded(true);
        window().resize(window().sizeHint().width(), 760);
        QTest::qWait(50);
    }

    ChannelTable& table() const { return advanced().table(); }

    void goTo(int row, int column) {
        const QModelIndex cell = table().model()->index(row, column);
        // Focus is set first so the current cell is drawn as focused; the scroll brings its row to
        // the top.
        table().setFocus();
        table().setCurrentIndex(cell);
        table().scrollTo(cell, QAbstractItemView::PositionAtTop);
    }

    /// Saves the advanced section as `name`.png, or the whole window with `whole`.
    void capture(const QString& name, bool whole = false) {
        QTest::qWait(50);
        // Same folder rule as the whole-window shots: the environment variable, else
        // "screenshots".
        QString folder = qEnvironmentVariable("FERROLINK_SCREENSHOTS");
        if (folder.isEmpty()) {
            folder = QStringLiteral("screenshots");
        }
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        // Grabs only the advanced section unless `whole` is set.
        const QPixmap shot = whole ? window().grab() : advanced().grab();
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        std::printf("%s\n", file.toLocal8Bit().constData());
    }
};

TEST(TableScreenshots, CurrentCells) {
    TableShots shots;
    for (const int column : {ChannelRow::id, ChannelRow::mode, ChannelRow::rxSignal,
                             ChannelRow::power, ChannelRow::scan}) {
        // The same row 14 in five columns, each file numbered by its column constant's value.
        shots.goTo(14, column);
        shots.capture(QStringLiteral("table-current-") + QString::number(column));
    }
}

TEST(TableScreenshots, TypingAndRefused) {
    TableShots shots;
    shots.goTo(14, ChannelRow::rxMHz);
    // Typing "4" on the table opens its editor, which takes focus, so the rest of the keys go
    // through focusWidget.
    QTest::keyClick(&shots.table(), Qt::Key_4);
    // The text holds a letter O among the digits, and the Return on it gives the refused state of
    // the second shot.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("64.5O25"));
    shots.capture(QStringLiteral("table-typing"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    shots.capture(QStringLiteral("table-refused"));
}

TEST(TableScreenshots, PowerListOpen) {
    TableShots shots;
    shots.goTo(14, ChannelRow::power);
    // Alt+Down opens the power cell's list as a popup. That popup is a window of its own, so it is
    // also grabbed separately after the whole-window shot.
    QTest::keyClick(&shots.table(), Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_TRUE(list);
    shots.capture(QStringLiteral("table-power-list"), true);
    QString folder = qEnvironmentVariable("FERROLINK_SCREENSHOTS");
    ASSERT_TRUE(list->grab().save((folder.isEmpty() ? QStringLiteral("screenshots") : folder) +
                                  QStringLiteral("/table-power-list-popup.png")));
}

TEST(TableScreenshots, RestingDuringARead) {
    // No read first: type and cable are chosen by hand and the gate holds write 50, so the read is
    // still running when the table is shot.
    TableShots shots(false);
    ASSERT_TRUE(shots.choose(shots.bar().radioTypePicker(), QStringLiteral("ZP5K")));
    ASSERT_TRUE(shots.choose(shots.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    shots.gate.pauseAtWrite(50);
    ASSERT_TRUE(shots.press(QStringLiteral("Read Radio")));
    ASSERT_TRUE(waitUntil([&] { return shots.gate.paused(); }));
    shots.capture(QStringLiteral("table-resting"), true);
    // Lets the held read go on.
    shots.gate.release();
}

TEST(TableScreenshots, IssuesList) {
    TableShots shots;
    for (std::size_t row = 0; row < 20; ++row) {
        Channel channel = shots.workspace().channels()[row];
        // Setting rxMHz to 0 on the first 20 channels gives the plan issues for the list to show.
        channel.rxMHz = 0;
        shots.workspace().setChannel(row, channel);
    }
    // The summary click opens the issues list as a modal dialog, grabbed on its own before the
    // section is shot with its summary.
    shots.advanced().planSummary().click();
    ASSERT_TRUE(QApplication::activeModalWidget());
    QTest::qWait(50);
    const QPixmap shot = QApplication::activeModalWidget()->grab();
    QString folder = qEnvironmentVariable("FERROLINK_SCREENSHOTS");
    ASSERT_TRUE(shot.save((folder.isEmpty() ? QStringLiteral("screenshots") : folder) +
                          QStringLiteral("/table-issues-list.png")));
    shots.capture(QStringLiteral("table-issues-summary"));
}

}  // namespace
}  // namespace ferrolink
