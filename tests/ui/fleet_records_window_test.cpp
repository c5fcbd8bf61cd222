// "Fleet Records…" in the "More" menu: the ledger of the backup folder, sortable, filtered to the
// radios not verified, with the damaged files under it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include "support/fleet_folder.hpp"
#include "support/window_fixture.hpp"
#include "ui/fleet_records_window.hpp"
#include "workspace/fleet_records_model.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;
using test_support::FleetFolder;
using test_support::waitUntil;
using test_support::WindowFixture;

// Returns the first visible top-level Fleet Records window, or nullptr when none is showing, so
// the test finds the window that the menu command opened without holding a pointer to it.
FleetRecordsWindow* openedRecordsWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* records = qobject_cast<FleetRecordsWindow*>(widget);
            records && records->isVisible()) {
            return records;
        }
    }
    return nullptr;
}

// Reads the serial column row by row through the table's own model, so the list follows whatever
// sorting and filtering the view applies.
QStringList serials(const QTableView& table) {
    QStringList texts;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        texts.push_back(table.model()->index(row, FleetRecordsModel::serial).data().toString());
    }
    return texts;
}

TEST(FleetRecordsWindow, OpensFromTheMoreMenuWithTheBackupFoldersLedger) {
    WindowFixture window;
    // Two cables' subfolders of the window's backup folder.
    FleetFolder cable0(window.link.context.backupFolder / "ttyUSB0");
    FleetFolder cable1(window.link.context.backupFolder / "ttyUSB1");
    // cable0 holds one radio that was read, written and verified. cable1 holds one radio that was
    // written but never verified, plus a read whose manifest is removed below; the summary expects
    // that read to count as a damaged file rather than as a radio.
    const auto verified = cable0.read(RadioModel::zp5k, "5K0000001");
    cable0.write(verified);
    cable0.verify(verified);
    cable1.write(cable1.read(RadioModel::zp5ki, "KI0000002"));
    const auto readOnly = cable1.read(RadioModel::zp5k, "5K0000003");
    fs::remove(readOnly.manifestURL);

    QMenu& more = window.advanced().moreMenu();
    // Fleet Records must be the last entry of the More menu, since the test triggers it by
    // position.
    ASSERT_EQ(more.actions().back()->text(), QStringLiteral("&Fleet Records\u2026"));
    more.actions().back()->trigger();
    FleetRecordsWindow* records = openedRecordsWindow();
    ASSERT_NE(records, nullptr);
    // The model loads the folder while isLoading is true, so the ledger is checked only after
    // loading ends.
    ASSERT_TRUE(waitUntil([&] { return !records->model().isLoading(); }));

    EXPECT_EQ(records->summary().text(),
              "2 radios: 1 verified, 1 written and not verified (KI0000002), 0 read only; 1 "
              "damaged file");
    EXPECT_TRUE(records->damagedFiles().isVisible());
    EXPECT_TRUE(records->damagedFiles().toPlainText().contains("unfinished backup"));
    EXPECT_EQ(records->table().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(serials(records->table()), QStringList({"5K0000001", "KI0000002"}));

    // A click on the serial header turns its order round.
    QHeaderView& header = *records->table().horizontalHeader();
    // The click lands 5 pixels into the serial section at half the header's height, which reverses
    // the ascending order seen above.
    QTest::mouseClick(
        header.viewport(), Qt::LeftButton, {},
        QPoint(header.sectionViewportPosition(FleetRecordsModel::serial) + 5, header.height() / 2));
    EXPECT_EQ(serials(records->table()), QStringList({"KI0000002", "5K0000001"}));

    // The not-verified filter leaves only KI0000002, the radio written without verification.
    records->notVerifiedOnly().click();
    EXPECT_EQ(serials(records->table()), QStringList({"KI0000002"}));
    records->close();
}

}  // namespace
}  // namespace ferrolink
