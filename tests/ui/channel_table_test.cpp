// The channel table of the advanced section: edits typed into its cells reach the workspace at
// once, a digital channel shows its note, the cells follow a change of mode, and the plan
// summary counts the plan's issues.

#include "ui/channel_table.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "support/window_fixture.hpp"
#include "ui/channel_row.hpp"
#include "ui/channel_table_model.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

constexpr int firstDigital = 0;
constexpr int firstAnalog = 16;

/// The window with the advanced section open.
struct TableFixture : WindowFixture {
    TableFixture() { view().setAdvancedExpanded(true); }

    ChannelTable& table() const { return advanced().table(); }
    QModelIndex cell(int row, int column) const { return table().model()->index(row, column); }

    /// Opens the editor of a cell as a click would, and returns its text field.
    QLineEdit* editText(int row, int column) {
        table().scrollTo(cell(row, column));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {},
                          table().visualRect(cell(row, column)).center());
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (field) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        }
        return field;
    }
};

TEST(ChannelTable, TypedTextReachesTheWorkspaceAtOnce) {
    TableFixture window;
    const WorkspaceModel& ws = window.workspace();

    QLineEdit* name = window.editText(firstDigital, ChannelRow::name);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->placeholderText(), "Name");
    QTest::keyClicks(name, "Depot");
    // Before the field is left: every keystroke has been applied.
    EXPECT_EQ(ws.channels()[firstDigital].name, "Depot");
    QTest::keyClick(name, Qt::Key_Return);

    // Typed one character at a time, "433." must survive until the "5" comes.
    QLineEdit* rx = window.editText(firstDigital, ChannelRow::rxMHz);
    ASSERT_TRUE(rx);
    QTest::keyClicks(rx, "433.5");
    EXPECT_EQ(rx->text(), "433.5");
    EXPECT_EQ(ws.channels()[firstDigital].rxMHz, 433.5);
    QTest::keyClick(rx, Qt::Key_Return);
    EXPECT_EQ(window.table().model()->data(window.cell(firstDigital, ChannelRow::rxMHz)), "433.5");

    // Not a number: the channel keeps its frequency.
    QLineEdit* tx = window.editText(firstDigital, ChannelRow::txMHz);
    ASSERT_TRUE(tx);
    QTest::keyClicks(tx, "4x");
    EXPECT_EQ(ws.channels()[firstDigital].txMHz, 4.0);
    QTest::keyClick(tx, Qt::Key_Escape);

    QLineEdit* tone = window.editText(firstAnalog, ChannelRow::rxSignal);
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->placeholderText(), "RX signaling");
    QTest::keyClicks(tone, "67.0 Hz");
    EXPECT_EQ(ws.channels()[firstAnalog].rxTone, "67.0 Hz");
    QTest::keyClick(tone, Qt::Key_Return);

    // Only the edited fields changed.
    Channel expectedDigital = Channel::blank(1);
    expectedDigital.name = "Depot";
    expectedDigital.rxMHz = 433.5;
    expectedDigital.txMHz = 4.0;
    EXPECT_EQ(ws.channels()[firstDigital], expectedDigital);
}

TEST(ChannelTable, PowerPickerAndScanCheckbox) {
    TableFixture window;
    const WorkspaceModel& ws = window.workspace();
    ChannelTable& table = window.table();

    table.scrollTo(window.cell(2, ChannelRow::power));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(window.cell(2, ChannelRow::power)).center());
    auto* power = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(power);
    EXPECT_EQ(power->currentText(), "High");
    QTest::keyClick(power, Qt::Key_Up);
    EXPECT_EQ(ws.channels()[2].power, PowerLevel::low);
    QTest::keyClick(power, Qt::Key_Return);
    EXPECT_EQ(table.model()->data(window.cell(2, ChannelRow::power)), "Low");

    ASSERT_TRUE(ws.channels()[3].scan);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(window.cell(3, ChannelRow::scan)).center());
    EXPECT_FALSE(ws.channels()[3].scan);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(window.cell(3, ChannelRow::scan)).center());
    EXPECT_TRUE(ws.channels()[3].scan);
}

TEST(ChannelTable, DigitalNoteSwapsWithTheSignallingFields) {
    TableFixture window;
    WorkspaceModel& ws = window.workspace();
    ChannelTable& table = window.table();
    QAbstractItemModel& model = *table.model();

    EXPECT_TRUE(table.showsNote(firstDigital));
    EXPECT_EQ(model.data(window.cell(firstDigital, ChannelRow::rxSignal)),
              "Model DMR fields preserved");
    EXPECT_FALSE(model.flags(window.cell(firstDigital, ChannelRow::rxSignal)) & Qt::ItemIsEditable);
    EXPECT_FALSE(table.showsNote(firstAnalog));
    EXPECT_TRUE(model.flags(window.cell(firstAnalog, ChannelRow::txSignal)) & Qt::ItemIsEditable);

    // The first channel turns analog, the first analog one digital: their cells swap.
    Channel turned = ws.channels()[firstDigital];
    turned.mode = ChannelMode::analog;
    turned.rxTone = "67.0 Hz";
    ws.setChannel(firstDigital, turned);
    Channel other = ws.channels()[firstAnalog];
    other.mode = ChannelMode::digital;
    ws.setChannel(firstAnalog, other);

    EXPECT_FALSE(table.showsNote(firstDigital));
    EXPECT_EQ(model.data(window.cell(firstDigital, ChannelRow::rxSignal)), "67.0 Hz");
    EXPECT_EQ(model.data(window.cell(firstDigital, ChannelRow::mode)), "Analog");
    EXPECT_TRUE(table.showsNote(firstAnalog));
    EXPECT_EQ(model.data(window.cell(firstAnalog, ChannelRow::mode)), "Digital");
    EXPECT_FALSE(model.flags(window.cell(firstAnalog, ChannelRow::txSignal)) & Qt::ItemIsEditable);
}

TEST(ChannelTable, HeaderAndWidths) {
    TableFixture window;
    ChannelTable& table = window.table();
    for (int column = 0; column < ChannelRow::columnCount; ++column) {
        EXPECT_EQ(table.model()->headerData(column, Qt::Horizontal), ChannelRow::title(column));
        EXPECT_EQ(table.columnWidth(column), ChannelRow::width(column));
    }
    EXPECT_EQ(table.model()->rowCount(), 32);
    EXPECT_EQ(table.model()->data(window.cell(31, ChannelRow::id)), "32");
    EXPECT_EQ(table.model()->data(window.cell(31, ChannelRow::name)), "CH A16");
}

TEST(ChannelTable, PlanSummaryCountsTheIssues) {
    TableFixture window;
    const WorkspaceModel& ws = window.workspace();
    const QLabel& summary = window.advanced().planSummary();
    // The blank plan's frequencies are outside 400-500 MHz.
    ASSERT_FALSE(ws.validationIssues().isEmpty());
    EXPECT_EQ(summary.text(), QStringLiteral("%1 issues").arg(ws.validationIssues().size()));

    // A radio's plan is valid.
    window.read();
    ASSERT_TRUE(ws.validationIssues().isEmpty());
    EXPECT_EQ(summary.text(), "Plan valid");

    // One frequency typed out of range is one issue, counted while it is typed.
    QLineEdit* rx = window.editText(5, ChannelRow::rxMHz);
    ASSERT_TRUE(rx);
    QTest::keyClicks(rx, "300");
    EXPECT_EQ(ws.validationIssues().size(), 1);
    EXPECT_EQ(summary.text(), "1 issues");
    QTest::keyClicks(rx, "0");  // 3000 MHz: still one issue
    EXPECT_EQ(summary.text(), "1 issues");
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(rx, Qt::Key_Backspace);
    }
    QTest::keyClicks(rx, "445");
    EXPECT_EQ(summary.text(), "Plan valid");
}

TEST(ChannelTable, MoreMenuExportsAndImportsCsv) {
    TableFixture window;
    test_support::TempFolder folder;
    const QString path = QString::fromStdString((folder.path() / "plan.csv").string());
    window.files.answers.push_back(path);
    QMenu& more = window.advanced().moreMenu();
    ASSERT_EQ(more.actions().size(), 3);
    EXPECT_EQ(more.actions()[0]->text(), "Import CSV");
    EXPECT_EQ(more.actions()[1]->text(), "Export CSV");
    EXPECT_EQ(more.actions()[2]->text(), "Fleet Records\u2026");

    Channel renamed = window.workspace().channels()[0];
    renamed.name = "Exported";
    window.workspace().setChannel(0, renamed);
    more.actions()[1]->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "plan.csv"));

    renamed.name = "Changed";
    window.workspace().setChannel(0, renamed);
    window.files.answers.push_back(path);
    more.actions()[0]->trigger();
    EXPECT_EQ(window.workspace().channels()[0].name, "Exported");
    EXPECT_EQ(window.table().model()->data(window.cell(0, ChannelRow::name)), "Exported");
}

}  // namespace
}  // namespace ferrolink
