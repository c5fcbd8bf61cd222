// The channel table of the advanced section, driven by the keyboard as a technician would: typed
// frequencies are kept digit for digit or refused whole, cells passed through change nothing,
// Tab visits only the editable cells and leaves the table, Escape restores, the arrows move, the
// table rests while a radio operation runs, and the plan's issues lead to their cells.

#include "ui/channel_table.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTest>

#include "support/file_contents.hpp"
#include "support/temp_folder.hpp"
#include "support/window_fixture.hpp"
#include "ui/channel_table_model.hpp"
#include "ui/plan_issues_list.hpp"
#include "workspace/channel_row.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

// The first 16 rows are digital slots D1–D16 and rows 16–31 are analog slots A1–A16. Row 16 is A1,
// and its default name is "CH A1".
constexpr int firstDigital = 0;
constexpr int firstAnalog = 16;

/// The window with the advanced section open.
struct TableFixture : WindowFixture {
    // The table sits in the advanced section, which has to be expanded before the table can take
    // focus or receive clicks.
    TableFixture() { view().setAdvancedExpanded(true); }

    ChannelTable& table() const { return advanced().table(); }
    QModelIndex cell(int row, int column) const { return table().model()->index(row, column); }
    const Channel& channel(int row) const {
        return workspace().channels()[static_cast<std::size_t>(row)];
    }

    /// Makes a cell the current one of the focused table, as the arrows would.
    void goTo(int row, int column) {
        // Focus comes first so that the keys sent afterwards reach the table. Setting the current
        // index selects the cell without opening an editor, and scrolling makes sure its
        // visualRect is on screen for mouse clicks.
        table().setFocus();
        table().setCurrentIndex(cell(row, column));
        table().scrollTo(cell(row, column));
    }

    /// Types `text` on a cell that is not open: the first key opens it, the rest go to the field.
    QLineEdit* typeOn(int row, int column, const QString& text) {
        goTo(row, column);
        // The first key is sent to the table, where it opens an editor that takes focus. The
        // remaining keys go to whatever field has focus. If no QLineEdit opened, the result is
        // nullptr and callers assert on it.
        QTest::keyClicks(&table(), text.left(1));
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (field) {
            QTest::keyClicks(field, text.mid(1));
        }
        return field;
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    bool editing() const { return table().isEditing(); }
};

TEST(ChannelTable, TypedFrequencyIsKeptDigitForDigitOrRefusedWhole) {
    struct Case {
        const char* typed;
        Qt::Key finish;
        std::optional<double> stored;  // nothing: refused, the channel keeps 446
    };
    const Case cases[] = {
        {"461.0375999", Qt::Key_Return, 461.0375999},
        {"464.123456789", Qt::Key_Tab, 464.123456789},
        {"464.5", Qt::Key_Enter, 464.5},
        {"+464.5", Qt::Key_Return, 464.5},
        {"300", Qt::Key_Return, 300.0},  // taken; the plan summary reports it
        {"464.5O25", Qt::Key_Return, std::nullopt},
        {"464.5O25", Qt::Key_Tab, std::nullopt},
        {"464,5", Qt::Key_Return, std::nullopt},  // not this locale's separator
        {"4.645e2", Qt::Key_Return, std::nullopt},
        {"464.5.25", Qt::Key_Backtab, std::nullopt},
        {"-", Qt::Key_Return, std::nullopt},
    };
    // Every case gets a new window, so a refused case's open field and message cannot carry over
    // into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TableFixture window;
        Channel held = window.channel(2);
        // The known starting value 446 is what the refusal message says the channel was kept at.
        held.rxMHz = 446.0;
        window.workspace().setChannel(2, held);

        QLineEdit* rx = window.typeOn(2, ChannelRow::rxMHz, QString::fromUtf8(c.typed));
        ASSERT_TRUE(rx);
        // Until the edit is finished the field holds exactly what was typed, and the channel
        // its old value.
        EXPECT_EQ(rx->text(), QString::fromUtf8(c.typed));
        // Typed text reaches the channel only when the edit is finished. Until then, the plan
        // still holds the old frequency.
        EXPECT_EQ(window.channel(2).rxMHz, 446.0);

        QTest::keyClick(rx, c.finish);
        const QLabel& message = window.table().message();
        if (c.stored) {
            EXPECT_EQ(window.channel(2).rxMHz, *c.stored);
            EXPECT_FALSE(window.editing());
            EXPECT_TRUE(message.isHidden());
            // After it is stored, the cell's display text equals ChannelRow::text in the default
            // locale, so a value such as 461.0375999 shows as its five-digit rounding while the
            // channel keeps every digit.
            EXPECT_EQ(window.table().model()->data(window.cell(2, ChannelRow::rxMHz)),
                      ChannelRow::text(window.channel(2), ChannelRow::rxMHz, QLocale()));
        } else {
            // The whole channel is compared, so a refusal that only changed some other field would
            // still fail.
            EXPECT_EQ(window.channel(2), held);
            // The field stays open with the text marked, and the line under the table says why.
            EXPECT_TRUE(window.editing());
            EXPECT_EQ(window.focus(), rx);
            EXPECT_EQ(rx->selectedText(), QString::fromUtf8(c.typed));
            EXPECT_FALSE(message.isHidden());
            // Row 2 is slot D3, and the message quotes the refused text. For "464,5" it reads: D3
            // RX MHz kept at 446: “464,5” is not a number…
            EXPECT_EQ(message.text(),
                      QStringLiteral("D3 RX MHz kept at 446: \u201c%1\u201d is not a number. Type "
                                     "digits with one decimal point, for example 464.5.")
                          .arg(QString::fromUtf8(c.typed)));
        }
    }
}

TEST(ChannelTable, RefusedTextLeftByTheFocusKeepsTheValue) {
    TableFixture window;
    const Channel held = window.channel(0);
    QLineEdit* tx = window.typeOn(0, ChannelRow::txMHz, QStringLiteral("464.5O25"));
    ASSERT_TRUE(tx);
    // Moving focus away closes the field, unlike Return or Tab with refused text. The channel
    // keeps its value, and the explanation stays visible.
    window.advanced().planSummary().setFocus();
    EXPECT_FALSE(window.editing());
    EXPECT_EQ(window.channel(0), held);
    EXPECT_FALSE(window.table().message().isHidden());

    // The next edit taken clears the explanation.
    QLineEdit* name = window.typeOn(0, ChannelRow::name, QStringLiteral("Depot"));
    ASSERT_TRUE(name);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(window.channel(0).name, "Depot");
    EXPECT_TRUE(window.table().message().isHidden());
}

TEST(ChannelTable, TabbingThroughAnOpenedPlanLeavesItsFileUnchanged) {
    TableFixture window;
    test_support::TempFolder folder;
    const auto saved = folder.path() / "opened.ferrolink.json";
    const auto again = folder.path() / "again.ferrolink.json";
    // A plan whose frequencies hold more digits than the cells show at a glance.
    std::vector<Channel> channels = window.workspace().channels();
    // 464.123456789 has more digits than the cell shows (five fraction digits, 464.12346). A field
    // that wrote back its shown text on closing would therefore change the plan.
    for (Channel& channel : channels) {
        channel.rxMHz = 464.123456789;
        channel.txMHz = 461.0375999;
        channel.mode = ChannelMode::analog;
    }
    for (std::size_t row = 0; row < channels.size(); ++row) {
        window.workspace().setChannel(row, channels[row]);
    }
    // Each push is the answer that the next file dialog will give, so there is one answer for the
    // save and one for the open that follows it.
    window.files.answers.push_back(QString::fromStdString(saved.string()));
    window.workspace().saveWorkspace();
    window.workspace().setShowingNotice(false);
    window.files.answers.push_back(QString::fromStdString(saved.string()));
    window.workspace().openWorkspace();
    // The reopened plan must match the one that was saved, before any keyboard work begins.
    ASSERT_EQ(window.workspace().channels(), channels);

    // Every cell visited; the frequency fields opened with F2 and closed with Return or Tab.
    window.goTo(0, ChannelRow::name);
    // The stops counter doubles as a cap of 1000, which ends the loop if Tab never leaves the
    // table.
    int stops = 0;
    while (window.table().hasFocus() && stops < 1000) {
        const int column = window.table().currentIndex().column();
        if (column == ChannelRow::rxMHz || column == ChannelRow::txMHz) {
            // Each frequency field is opened with F2. Tab closes it on even stops and Return on
            // odd stops.
            QTest::keyClick(&window.table(), Qt::Key_F2);
            ASSERT_TRUE(window.editing());
            QTest::keyClick(window.focus(), stops % 2 ? Qt::Key_Return : Qt::Key_Tab);
            // Tab from an open field has already moved the table to the next cell, so this stop
            // skips the extra Tab below. After Return the table stays on the same cell and needs
            // that extra Tab.
            if (stops % 2 == 0) {
                ++stops;
                continue;
            }
        }
        QTest::keyClick(window.focus(), Qt::Key_Tab);
        ++stops;
    }
    EXPECT_EQ(window.workspace().channels(), channels);

    window.files.answers.push_back(QString::fromStdString(again.string()));
    window.workspace().saveWorkspace();
    // Byte for byte, but for the time of saving.
    auto withoutTime = [](const std::filesystem::path& path) {
        const Bytes bytes = test_support::contentsOf(path);
        std::string text(bytes.begin(), bytes.end());
        const auto at = text.find("\"createdAt\"");
        return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
    };
    // Checks that the first file really holds all the digits, so that the equality below is not
    // between two files that were both cut short.
    ASSERT_NE(withoutTime(saved).find("464.123456789"), std::string::npos);
    EXPECT_EQ(withoutTime(again), withoutTime(saved));
}

TEST(ChannelTable, TabVisitsOnlyEditableCellsAndLeavesTheTable) {
    TableFixture window;
    ChannelTable& table = window.table();
    // The More button comes just before the table in tab order, so Tab from it enters the table.
    QWidget* before = &window.advanced().moreButton();

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(window.focus(), &table);
    // Entering with Tab lands on the first editable cell, which is the name, and skips the id.
    EXPECT_EQ(table.currentIndex(), window.cell(0, ChannelRow::name));

    // Digital lines: name, RX, TX, power, scan; analog lines also their two signalling fields.
    std::vector<std::pair<int, int>> visited;
    while (window.focus() == &table && visited.size() < 1000) {
        visited.emplace_back(table.currentIndex().row(), table.currentIndex().column());
        QTest::keyClick(&table, Qt::Key_Tab);
    }
    // 16 digital rows with 5 stops each plus 16 analog rows with 7 stops each gives 80 + 112 = 192
    // cells.
    EXPECT_EQ(visited.size(), 16u * 5 + 16u * 7);
    for (const auto& [row, column] : visited) {
        EXPECT_TRUE(ChannelRow::editable(window.channel(row), column) || column == ChannelRow::scan)
            << row << "," << column;
    }
    // After the last cell, focus goes to another widget outside the table, not to nothing.
    EXPECT_NE(window.focus(), nullptr);
    EXPECT_FALSE(table.isAncestorOf(window.focus()));

    // Back in with Shift+Tab at the last cell, and out again before the first.
    QTest::keyClick(window.focus(), Qt::Key_Backtab);
    ASSERT_EQ(window.focus(), &table);
    // Shift+Tab coming in from after the table lands on the last cell, which is row 31's scan box.
    EXPECT_EQ(table.currentIndex(), window.cell(31, ChannelRow::scan));
    window.goTo(0, ChannelRow::name);
    QTest::keyClick(&table, Qt::Key_Backtab);
    EXPECT_EQ(window.focus(), before);

    // Ctrl+Tab leaves from anywhere.
    window.goTo(5, ChannelRow::txMHz);
    // Tab from a middle cell moves within the table, but Ctrl+Tab leaves the table.
    QTest::keyClick(&table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(window.focus(), &table);

    // Tab from an open field takes what was typed and moves on without opening the next cell.
    QLineEdit* name = window.typeOn(3, ChannelRow::name, QStringLiteral("North"));
    ASSERT_TRUE(name);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(window.channel(3).name, "North");
    EXPECT_EQ(window.focus(), &table);
    EXPECT_FALSE(window.editing());
    // The next stop after the name is RX MHz, and reaching it does not open a field.
    EXPECT_EQ(table.currentIndex(), window.cell(3, ChannelRow::rxMHz));
}

TEST(ChannelTable, ArrowsMoveOverEveryCell) {
    TableFixture window;
    ChannelTable& table = window.table();
    window.goTo(2, ChannelRow::name);
    const struct {
        Qt::Key key;
        int row;
        int column;
    } moves[] = {
        {Qt::Key_Left, 2, ChannelRow::id},        {Qt::Key_Down, 3, ChannelRow::id},
        {Qt::Key_Right, 3, ChannelRow::name},     {Qt::Key_Right, 3, ChannelRow::rxMHz},
        {Qt::Key_Right, 3, ChannelRow::txMHz},    {Qt::Key_Right, 3, ChannelRow::mode},
        {Qt::Key_Right, 3, ChannelRow::rxSignal}, {Qt::Key_Right, 3, ChannelRow::power},
        {Qt::Key_Down, 4, ChannelRow::power},     {Qt::Key_Up, 3, ChannelRow::power},
    };
    for (const auto& move : moves) {
        QTest::keyClick(&table, move.key);
        EXPECT_EQ(table.currentIndex(), window.cell(move.row, move.column)) << move.key;
        EXPECT_FALSE(window.editing());
    }
    // Up and Down on a power cell moved without changing any power.
    for (const Channel& channel : window.workspace().channels()) {
        EXPECT_EQ(channel.power, PowerLevel::high);
    }
}

TEST(ChannelTable, CellsOpenOnF2ReturnDoubleClickOrTypingAndEscapeRestores) {
    TableFixture window;
    ChannelTable& table = window.table();
    const Channel held = window.channel(firstAnalog);

    // The double click first: a click just after an edit of the same cell ended does not reopen it.
    const struct {
        const char* how;
        std::function<void()> open;
    } openings[] = {
        {"double click",
         [&] {
             // The click is sent first, followed by a separate double-click event, which matches
             // the order in which the system delivers a real double click.
             const QPoint at =
                 table.visualRect(window.cell(firstAnalog, ChannelRow::name)).center();
             // A click, then the second press as the system reports it.
             QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
             QMouseEvent twice(QEvent::MouseButtonDblClick, at, table.viewport()->mapToGlobal(at),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(table.viewport(), &twice);
         }},
        {"F2", [&] { QTest::keyClick(&table, Qt::Key_F2); }},
        {"Return", [&] { QTest::keyClick(&table, Qt::Key_Return); }},
    };
    // Each opening ends with Escape, so the next one starts from the same unchanged channel.
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.how);
        window.goTo(firstAnalog, ChannelRow::name);
        opening.open();
        auto* field = qobject_cast<QLineEdit*>(window.focus());
        ASSERT_TRUE(field);
        // All three openings show the current name in full rather than an empty field.
        EXPECT_EQ(field->text(), "CH A1");
        // Opened with the cursor at the end: the next key adds to the name, not replaces it.
        QTest::keyClicks(field, " spare");
        EXPECT_EQ(field->text(), "CH A1 spare");
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(window.editing());
        EXPECT_EQ(window.focus(), &table);
        EXPECT_EQ(window.channel(firstAnalog), held);
    }

    // Typing replaces the text; Escape puts the old one back.
    QLineEdit* typed = window.typeOn(firstAnalog, ChannelRow::rxSignal, QStringLiteral("DCS 023"));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text(), "DCS 023");
    QTest::keyClick(typed, Qt::Key_Escape);
    EXPECT_EQ(window.channel(firstAnalog), held);

    // A stray Space opens nothing and replaces nothing.
    window.goTo(firstAnalog, ChannelRow::name);
    // Space opens only the power list and toggles only the scan box. On a name cell it does
    // nothing.
    QTest::keyClick(&table, Qt::Key_Space);
    EXPECT_FALSE(window.editing());
    EXPECT_EQ(window.channel(firstAnalog), held);
}

TEST(ChannelTable, PowerChangesOnlyWithItsListOpen) {
    TableFixture window;
    ChannelTable& table = window.table();
    // Returns the popup that the open action showed, or nullptr if no list appeared.
    auto openList = [&](int row, std::function<void()> open) -> QWidget* {
        window.goTo(row, ChannelRow::power);
        open();
        return QApplication::activePopupWidget();
    };

    // Alt+Down opens the list; Down and Return choose Low.
    QWidget* list = openList(2, [&] { QTest::keyClick(&table, Qt::Key_Down, Qt::AltModifier); });
    ASSERT_TRUE(list);
    QWidget* entries = list->findChild<QListView*>();
    ASSERT_TRUE(entries);
    // From High, Up moves to Low. Low is index 0, the same value ChannelRow's power edits map to
    // Low.
    QTest::keyClick(entries, Qt::Key_Up);
    QTest::keyClick(entries, Qt::Key_Return);
    // The list closes and the edit ends without the keypress returning, so the test polls for up
    // to two seconds.
    ASSERT_TRUE(waitUntil([&] { return !window.editing(); }, 2000));
    EXPECT_EQ(window.channel(2).power, PowerLevel::low);
    EXPECT_EQ(window.focus(), &table);
    EXPECT_EQ(table.model()->data(window.cell(2, ChannelRow::power)), "Low");

    // Space opens it too; Escape closes it without a change.
    list = openList(3, [&] { QTest::keyClick(&table, Qt::Key_Space); });
    ASSERT_TRUE(list);
    entries = list->findChild<QListView*>();
    QTest::keyClick(entries, Qt::Key_Up);
    QTest::keyClick(entries, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window.editing(); }, 2000));
    // Escape dropped the Up move, so row 3 still has the High it started with.
    EXPECT_EQ(window.channel(3).power, PowerLevel::high);

    // A click on the picker opens it; the scan checkbox toggles on a click or Space.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(window.cell(4, ChannelRow::power)).center());
    EXPECT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget()->findChild<QListView*>(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window.editing(); }, 2000));

    ASSERT_TRUE(window.channel(3).scan);
    // A single click on the scan cell toggles it directly, without opening an editor first.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(window.cell(3, ChannelRow::scan)).center());
    EXPECT_FALSE(window.channel(3).scan);
    window.goTo(3, ChannelRow::scan);
    QTest::keyClick(&table, Qt::Key_Space);
    EXPECT_TRUE(window.channel(3).scan);
}

TEST(ChannelTable, RestsWhileARadioOperationRuns) {
    TableFixture window;
    AdvancedSection& section = window.advanced();
    const QStringList planCommands{"Apply Company 1-16", "Open Plan", "Save Plan", "More"};
    // Finds the button by its text with mnemonic ampersands removed. A label with no button
    // records a failure and counts as disabled.
    auto enabled = [&](const QString& label) {
        for (const auto* button : section.findChildren<QAbstractButton*>()) {
            if (QString(button->text()).remove(QLatin1Char('&')) == label) {
                return button->isEnabled();
            }
        }
        ADD_FAILURE() << label.toStdString();
        return false;
    };
    ASSERT_TRUE(window.choose(window.bar().radioTypePicker(), QStringLiteral("ZP5K")));
    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    // The gate holds the operation partway through, so the window can be inspected while the read
    // is still in progress. release() lets it go on, and waitUntilIdle waits for the end.
    window.gate.pauseAtWrite(50);
    ASSERT_TRUE(window.press(QStringLiteral("Read Radio")));
    ASSERT_TRUE(waitUntil([&] { return window.gate.paused(); }));
    // The table and every plan command are disabled while the read runs, so nothing can edit the
    // plan the read is about to replace.
    EXPECT_FALSE(window.table().isEnabled());
    for (const QString& label : planCommands) {
        EXPECT_FALSE(enabled(label)) << label.toStdString();
    }
    window.gate.release();
    ASSERT_TRUE(window.waitUntilIdle());
    EXPECT_TRUE(window.table().isEnabled());
    for (const QString& label : planCommands) {
        EXPECT_TRUE(enabled(label)) << label.toStdString();
    }
}

TEST(ChannelTable, IssuesListIsReachedByKeyboardAndLeadsToTheCell) {
    TableFixture window;
    QPushButton& summary = window.advanced().planSummary();
    // The blank plan: two frequencies out of range on each of the 32 channels.
    EXPECT_EQ(summary.text(), "64 issues");

    window.advanced().moreButton().setFocus();
    // Shift+Tab moves backwards from More toward the summary button. The limit of 20 presses keeps
    // a changed tab order from looping forever.
    for (int i = 0; i < 20 && window.focus() != &summary; ++i) {
        QTest::keyClick(window.focus(), Qt::Key_Backtab);
    }
    ASSERT_EQ(window.focus(), &summary);
    QTest::keyClick(&summary, Qt::Key_Space);
    // Space presses the summary button, which opens the issues as a modal list that then takes
    // focus.
    auto* issues = qobject_cast<PlanIssuesList*>(QApplication::activeModalWidget());
    ASSERT_TRUE(issues);
    QListWidget& list = issues->list();
    ASSERT_TRUE(waitUntil([&] { return window.focus() == &list; }, 2000));
    ASSERT_EQ(list.count(), 64);
    // Each channel reports a receive issue and then a transmit issue, so the last of the 64
    // entries is A16's transmit frequency.
    EXPECT_EQ(list.item(63)->text(), "A16: transmit frequency is outside 400\u2013500 MHz.");

    // The fourth issue: D2's transmit frequency.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&list, Qt::Key_Down);
    }
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activeModalWidget(); }, 2000));
    EXPECT_TRUE(waitUntil([&] { return window.focus() == &window.table(); }, 2000))
        << (window.focus() ? window.focus()->metaObject()->className() : "none");
    // D2 is row 1, and the issue leads to its TX MHz cell.
    EXPECT_EQ(window.table().currentIndex(), window.cell(1, ChannelRow::txMHz));

    // A name issue leads to the name; every line shows its slot key beside its id.
    window.table().showIssue(QStringLiteral("A4"), ChannelRow::name);
    EXPECT_EQ(window.table().currentIndex(), window.cell(19, ChannelRow::name));
    EXPECT_EQ(window.table().model()->data(window.cell(19, ChannelRow::id)), "20");
    EXPECT_EQ(window.table().model()->data(window.cell(19, ChannelRow::id),
                                           ChannelTableModel::SlotKeyRole),
              "A4");
}

TEST(ChannelTable, ScreenReadersHearTheChannelTheColumnAndAnEditableField) {
    TableFixture window;
    ChannelTable& table = window.table();
    Channel named = window.channel(2);
    named.name = "Depot";
    named.rxMHz = 464.5;
    window.workspace().setChannel(2, named);

    // The table's accessible interface must offer the table role, because cells are reached
    // through cellAt below.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&table);
    ASSERT_TRUE(access && access->tableInterface());
    QAccessibleTableInterface* cells = access->tableInterface();
    const struct {
        int column;
        const char* name;
    } expected[] = {
        {ChannelRow::id, "ID: 3 D3"},
        {ChannelRow::name, "Name: Depot"},
        {ChannelRow::rxMHz, "RX MHz: 464.5"},
        {ChannelRow::mode, "Mode: Digital"},
        {ChannelRow::rxSignal, "RX signaling: Model DMR fields preserved"},
        {ChannelRow::power, "Power: High"},
        {ChannelRow::scan, "Scan: on"},
    };
    for (const auto& cell : expected) {
        QAccessibleInterface* accessible = cells->cellAt(2, cell.column);
        ASSERT_TRUE(accessible) << cell.column;
        EXPECT_EQ(accessible->text(QAccessible::Name), cell.name);
        // Every cell of the row has the same description, the slot key and the name, so the
        // listener knows the row from any column.
        EXPECT_EQ(accessible->text(QAccessible::Description), "D3 Depot");
    }
    EXPECT_EQ(cells->rowDescription(2), "D3 Depot");
    EXPECT_EQ(cells->rowDescription(16), "A1 CH A1");

    // Typing one digit opens the RX field, which must be announced as editable text named after
    // its column.
    QLineEdit* rx = window.typeOn(2, ChannelRow::rxMHz, QStringLiteral("4"));
    ASSERT_TRUE(rx);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(rx);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_TRUE(field->state().editable);
    EXPECT_TRUE(field->state().focused);
    EXPECT_EQ(field->text(QAccessible::Name), "RX MHz");
    EXPECT_EQ(field->text(QAccessible::Description), "D3 Depot");
}

TEST(ChannelTable, DigitalNoteSwapsWithTheSignallingFields) {
    TableFixture window;
    WorkspaceModel& ws = window.workspace();
    ChannelTable& table = window.table();
    QAbstractItemModel& model = *table.model();

    // Row 0 starts digital and shows the DMR note in its signal cell, while row 16 starts analog
    // and shows its own fields.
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
        // Every column keeps its width; the name takes the spare width of a wide window.
        if (column == ChannelRow::name) {
            EXPECT_GE(table.columnWidth(column), ChannelRow::width(column));
        } else {
            EXPECT_EQ(table.columnWidth(column), ChannelRow::width(column)) << column;
        }
    }
    EXPECT_EQ(table.model()->rowCount(), 32);
    // The last row's id is 32, since ids are row + 1, and its default name is that of slot A16.
    EXPECT_EQ(table.model()->data(window.cell(31, ChannelRow::id)), "32");
    EXPECT_EQ(table.model()->data(window.cell(31, ChannelRow::name)), "CH A16");
}

TEST(ChannelTable, PlanSummaryCountsTheIssuesOfFinishedEdits) {
    TableFixture window;
    const WorkspaceModel& ws = window.workspace();
    const QPushButton& summary = window.advanced().planSummary();
    // A radio's plan is valid.
    window.read();
    ASSERT_TRUE(ws.validationIssues().isEmpty());
    EXPECT_EQ(summary.text(), "Plan valid");

    QLineEdit* rx = window.typeOn(5, ChannelRow::rxMHz, QStringLiteral("300"));
    ASSERT_TRUE(rx);
    // While the field is still open the summary is unchanged, because issues are counted only
    // after an edit is finished.
    EXPECT_EQ(summary.text(), "Plan valid");
    QTest::keyClick(rx, Qt::Key_Return);
    // 300 MHz is outside the 400–500 MHz range, which gives exactly one issue.
    EXPECT_EQ(summary.text(), "1 issues");
}

TEST(ChannelTable, MoreMenuExportsAndImportsCsv) {
    TableFixture window;
    test_support::TempFolder folder;
    const QString path = QString::fromStdString((folder.path() / "plan.csv").string());
    window.files.answers.push_back(path);
    QMenu& more = window.advanced().moreMenu();
    // The test triggers the entries by index, so their order and count are checked first.
    ASSERT_EQ(more.actions().size(), 6);
    EXPECT_EQ(more.actions()[0]->text(), "&Import CSV");
    EXPECT_EQ(more.actions()[1]->text(), "&Export CSV");
    EXPECT_EQ(more.actions()[2]->text(), "&Cable Check\u2026");
    EXPECT_EQ(more.actions()[3]->text(), "Restore &Backup\u2026");
    EXPECT_EQ(more.actions()[4]->text(), "Save &Radio Sheet\u2026");
    EXPECT_EQ(more.actions()[5]->text(), "&Fleet Records\u2026");

    Channel renamed = window.workspace().channels()[0];
    renamed.name = "Exported";
    window.workspace().setChannel(0, renamed);
    // Export writes the plan as it is now, with "Exported" as the first name.
    more.actions()[1]->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "plan.csv"));

    renamed.name = "Changed";
    window.workspace().setChannel(0, renamed);
    // A second answer is queued for the import dialog, pointing at the file that was just written.
    window.files.answers.push_back(path);
    more.actions()[0]->trigger();
    EXPECT_EQ(window.workspace().channels()[0].name, "Exported");
    // The import updates both the workspace and the name cell shown in the table.
    EXPECT_EQ(window.table().model()->data(window.cell(0, ChannelRow::name)), "Exported");
}

}  // namespace
}  // namespace ferrolink
