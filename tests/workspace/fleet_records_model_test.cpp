// The fleet ledger as the window's table: rows and summary from the record folder, the
// "not verified" filter and sorting.

#include <gtest/gtest.h>

#include <fstream>

#include <QSignalSpy>

#include "support/fleet_folder.hpp"
#include "support/temp_folder.hpp"
#include "workspace/fleet_records_model.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink {
namespace {

using test_support::FleetFolder;
using test_support::TempFolder;

// Collects the display text of one column, top to bottom, over the model's root rows.
QStringList column(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.push_back(model.index(row, column).data().toString());
    }
    return texts;
}

// refresh() loads asynchronously: the spy is created before it so the loaded signal cannot be
// missed, isLoading is true at once, and the wait allows up to sixty seconds.
void load(FleetRecordsModel& model) {
    QSignalSpy loaded(&model, &FleetRecordsModel::loaded);
    model.refresh();
    ASSERT_TRUE(model.isLoading());
    ASSERT_TRUE(loaded.wait(60'000));
    ASSERT_FALSE(model.isLoading());
}

// Four radios with different histories: one read, written and verified, two written but not
// verified, one only read.
TEST(FleetRecordsModel, ShowsTheLedgerAndFiltersTheRadiosNotVerified) {
    TempFolder folder;
    FleetFolder fleet(folder.path());
    const auto verified = fleet.read(RadioModel::zp5k, "5K0000003");
    fleet.write(verified);
    fleet.verify(verified);
    fleet.write(fleet.read(RadioModel::zp5ki, "KI0000001"));
    fleet.read(RadioModel::zp5k, "5K0000002");
    fleet.write(fleet.read(RadioModel::zp5k, "5K0000004"));

    // Before load the summary says the records are still being read.
    FleetRecordsModel model({folder.path()});
    EXPECT_EQ(model.summaryLine(), QStringLiteral("Reading the records\u2026"));
    load(model);

    // The summary counts each history and lists the unverified serials in serial order.
    EXPECT_EQ(model.summaryLine(),
              "4 radios: 1 verified, 2 written and not verified (5K0000004, KI0000001), 1 read "
              "only; 0 damaged files");
    // Rows come out sorted by serial ascending, not in the order the records were made.
    EXPECT_EQ(column(model, FleetRecordsModel::serial),
              QStringList({"5K0000002", "5K0000003", "5K0000004", "KI0000001"}));
    // The verified column holds the verification time, or a word for radios that were never
    // written or never verified.
    EXPECT_EQ(column(model, FleetRecordsModel::verified),
              QStringList({"read only", "2026-12-03 22:09", "not verified", "not verified"}));
    // Only the verified radio has a report, and only its file name is shown.
    EXPECT_EQ(column(model, FleetRecordsModel::report),
              QStringList({"", "ZP5K-Program-20261203-220900-verified.json", "", ""}));
    // The table is read-only: no cell carries the editable flag.
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);

    // The proxy's filter keeps rows written but not verified, so the read-only 5K0000002 is
    // dropped; descending serial order puts KI0000001 first.
    FleetRecordsFilter filter;
    filter.setSourceModel(&model);
    filter.setOnlyNotVerified(true);
    filter.sort(FleetRecordsModel::serial, Qt::DescendingOrder);
    EXPECT_EQ(column(filter, FleetRecordsModel::serial), QStringList({"KI0000001", "5K0000004"}));
    // Turning the filter off brings all four rows back.
    filter.setOnlyNotVerified(false);
    EXPECT_EQ(filter.rowCount(), 4);
}

// The kind column names the last write of each radio, and is empty for a radio only read.
TEST(FleetRecordsModel, TheKindOfTheLastWriteShowsARestore) {
    TempFolder folder;
    FleetFolder fleet(folder.path());
    fleet.write(fleet.read(RadioModel::zp5k, "5K0000001"));
    const auto backup = fleet.read(RadioModel::zp5k, "5K0000002");
    // The second radio is read again and restored from its first read's backup, so its last write
    // is a restore.
    fleet.restore(fleet.read(RadioModel::zp5k, "5K0000002"), backup);
    fleet.read(RadioModel::zp5k, "5K0000003");

    FleetRecordsModel model({folder.path()});
    load(model);
    EXPECT_EQ(column(model, FleetRecordsModel::lastWriteKind),
              QStringList({"program", "restore", ""}));
    // The restore's tooltip names the backup by file name only, not its full path.
    EXPECT_EQ(model.index(1, FleetRecordsModel::lastWriteKind).data(Qt::ToolTipRole).toString(),
              "Restored from " + QString::fromStdString(backup.backupURL.filename().string()));
    EXPECT_EQ(model.headerData(FleetRecordsModel::lastWriteKind, Qt::Horizontal), "Kind");
}

// When the path is a file, loading still finishes, with an empty table and the system's error text
// in the summary.
TEST(FleetRecordsModel, AFolderThatCannotBeReadLeavesAnEmptyTableAndSaysWhy) {
    TempFolder folder;
    // A file where the folder should be.
    std::ofstream(folder.path() / "file") << "x";
    FleetRecordsModel model({folder.path() / "file"});
    load(model);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.summaryLine().contains(QStringLiteral("Not a directory")))
        << model.summaryLine().toStdString();
}

// A records folder that does not exist yet is no error: the table is empty and the summary names
// the first given folder.
TEST(FleetRecordsModel, AFreshHomeSaysNoRadioHasBeenReadYet) {
    TempFolder folder;
    const auto records = folder.path() / "Norix Radio Backups";
    FleetRecordsModel model({records, records / "ttyUSB0"});
    load(model);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.summaryLine(),
              "No radio has been read yet. The records of every read and write will be kept in " +
                  QString::fromStdString(records.string()) + ".");
}

}  // namespace
}  // namespace ferrolink
