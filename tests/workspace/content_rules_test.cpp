// The window's rules, derived from the workspace's values: one row per state a technician meets,
// with every control's enabling, the labels and what Return and closing the window do.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/printers.hpp"
#include "workspace/channel_row.hpp"
#include "workspace/content_state.hpp"
#include "workspace/picker_entries.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

using Close = CloseDecision::Kind;

/// Everything the window derives that is not a text of the status line.
struct Derived {
    // Each field holds one derived function's result, in the order derive() fills them.
    bool canRead;
    bool canAdvance;
    QString readLabel;
    bool radioTypePicker;
    bool refreshConnection;
    bool verifyVisible;
    bool verifyEnabled;
    /// The result panel's title, empty without a panel.
    QString panel;
    /// Return with nothing else focused.
    ReturnAction returnKey;
    Close close;

    // The defaulted comparison checks every field, so one EXPECT_EQ per row covers every control.
    bool operator==(const Derived&) const = default;
};

// The two verify flags print side by side, for example "verify 10" for visible but disabled. Enums
// print as their numbers.
void PrintTo(const Derived& d, std::ostream* out) {
    *out << "read " << d.canRead << " advance " << d.canAdvance << " label "
         << d.readLabel.toStdString() << " picker " << d.radioTypePicker << " refresh "
         << d.refreshConnection << " verify " << d.verifyVisible << d.verifyEnabled << " panel '"
         << d.panel.toStdString() << "' return " << static_cast<int>(d.returnKey) << " close "
         << static_cast<int>(d.close);
}

// Calls resultPanel once and keeps only its title, an empty QString when there is no panel. Return
// is judged with nothing focused.
Derived derive(const WorkspaceValues& v) {
    const auto panel = resultPanel(v);
    return {canRead(v),
            canAdvance(v),
            readButtonLabel(v),
            radioTypePickerEnabled(v),
            refreshConnectionEnabled(v),
            verifyButtonVisible(v),
            verifyButtonEnabled(v),
            panel ? panel->title : QString(),
            returnAction(v, FocusedControl::none),
            closeDecision(v).kind};
}

// A write record with only its earlier model set. Rows place it as the pending or the optional
// verification.
NorixPendingVerification write() {
    NorixPendingVerification record;
    record.before.model = RadioModel::zp5k;
    return record;
}

/// A model and a cable chosen, nothing else: where every row starts.
WorkspaceValues idle() {
    WorkspaceValues v;
    v.selectedRadioModel = RadioModel::zp5k;
    v.autoPort = cable;
    return v;
}

struct Row {
    const char* state;
    std::function<void(WorkspaceValues&)> make;
    Derived expected;
};

// Both labels are compared exactly, including the single ellipsis character in the reading label.
const QString read = QStringLiteral("Read Radio");
const QString reading = QStringLiteral("Reading…");

// Each row starts from idle(), applies its make step and compares the full derived set. Expected
// fields follow Derived's field order.
TEST(ContentRules, EveryControlFollowsTheStateOfThePass) {
    const Row rows[] = {
        {"idle, no model",
         [](WorkspaceValues& v) { v.selectedRadioModel.reset(); },
         {false, false, read, true, true, false, false, "", ReturnAction::nothing, Close::close}},
        {"idle, no cable",
         [](WorkspaceValues& v) { v.autoPort.clear(); },
         {false, false, read, true, true, false, false, "", ReturnAction::nothing, Close::close}},
        {"idle",
         [](WorkspaceValues&) {},
         {true, false, read, true, true, false, false, "", ReturnAction::read, Close::close}},
        {"reading",
         [](WorkspaceValues& v) { v.isLiveReading = true; },
         {false, false, reading, false, false, false, false, "", ReturnAction::nothing,
          Close::refuse}},
        {"read failed",
         [](WorkspaceValues& v) {
             // A read failure shows the Read Failed panel and blocks Read even with a model and a
             // cable chosen.
             v.showingReadFailure = true;
             v.readFailureMessage = "silent";
         },
         {false, false, read, true, true, false, false, "Read Failed", ReturnAction::nothing,
          Close::close}},
        {"ready",
         [](WorkspaceValues& v) {
             // Ready on the chosen cable: Program is allowed and Return programs, while Read is
             // not.
             v.autoReadyModel = RadioModel::zp5k;
             v.autoReadyPort = cable;
         },
         {false, true, read, true, true, false, false, "", ReturnAction::program, Close::close}},
        {"ready on another cable",
         [](WorkspaceValues& v) {
             // Ready on a cable other than autoPort allows neither Read nor Program, and Return
             // does nothing.
             v.autoReadyModel = RadioModel::zp5k;
             v.autoReadyPort = "/dev/ttyUSB1";
         },
         {false, false, read, true, true, false, false, "", ReturnAction::nothing, Close::close}},
        {"programming",
         [](WorkspaceValues& v) {
             // While programming, the type picker and the refresh are locked and closing is
             // refused.
             v.autoReadyModel = RadioModel::zp5k;
             v.autoReadyPort = cable;
             v.isProgramming = true;
         },
         {false, false, read, false, false, false, false, "", ReturnAction::nothing,
          Close::refuse}},
        {"programmed, panel shown",
         [](WorkspaceValues& v) {
             // The Complete panel with a pending write shows Verify enabled, and closing asks for
             // confirmation.
             v.pendingVerification = write();
             v.showingProgramComplete = true;
         },
         {false, false, read, false, true, true, true, "Complete", ReturnAction::nothing,
          Close::confirm}},
        {"verifying",
         [](WorkspaceValues& v) {
             // Verifying is a programming pass with a pending write: Verify stays visible but
             // disabled, and closing is refused.
             v.pendingVerification = write();
             v.isProgramming = true;
         },
         {false, false, read, false, false, true, false, "", ReturnAction::nothing, Close::refuse}},
        {"verification failed, write still pending",
         [](WorkspaceValues& v) { v.pendingVerification = write(); },
         {false, false, read, false, true, true, true, "", ReturnAction::nothing, Close::confirm}},
        {"moved on, write verifiable later",
         [](WorkspaceValues& v) { v.optionalVerification = write(); },
         {true, false, read, true, true, true, true, "", ReturnAction::read, Close::confirm}},
        {"moved on, no cable chosen",
         [](WorkspaceValues& v) {
             // With no cable chosen, the later verification is shown but cannot be started.
             v.optionalVerification = write();
             v.autoPort.clear();
         },
         {false, false, read, true, true, true, false, "", ReturnAction::nothing, Close::confirm}},
        // The workspace refuses a verification during a cable release, so Verify is disabled.
        {"cable release with a write verifiable later",
         [](WorkspaceValues& v) {
             // During the release Read and the refresh are off, while the type picker stays on.
             v.optionalVerification = write();
             v.isRefreshingConnection = true;
         },
         {false, false, read, true, false, true, false, "", ReturnAction::nothing, Close::confirm}},
        // Both panels at once cannot happen; the read failure would be the one shown.
        {"both panels",
         [](WorkspaceValues& v) {
             v.showingReadFailure = true;
             v.showingProgramComplete = true;
         },
         {false, false, read, true, true, false, false, "Read Failed", ReturnAction::nothing,
          Close::close}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        WorkspaceValues values = idle();
        row.make(values);
        EXPECT_EQ(derive(values), row.expected);
    }
}

// Return presses a focused button whatever else is allowed, and does nothing from a picker or the
// table. Only with nothing focused does it fall through to Read or Program.
TEST(ContentRules, ReturnGoesToTheFocusedButtonAndOnlyThenToTheDefaultAction) {
    // Ready on the chosen cable, so with nothing focused Return programs.
    WorkspaceValues ready = idle();
    ready.autoReadyModel = RadioModel::zp5k;
    ready.autoReadyPort = cable;
    const struct {
        const char* name;
        WorkspaceValues values;
        FocusedControl focus;
        ReturnAction expected;
    } cases[] = {
        {"a button, while Read is allowed", idle(), FocusedControl::button,
         ReturnAction::pressFocusedButton},
        {"a button, while Program is allowed", ready, FocusedControl::button,
         ReturnAction::pressFocusedButton},
        {"a picker, while Read is allowed", idle(), FocusedControl::otherControl,
         ReturnAction::nothing},
        {"the table, while Program is allowed", ready, FocusedControl::otherControl,
         ReturnAction::nothing},
        {"nothing, while Read is allowed", idle(), FocusedControl::none, ReturnAction::read},
        {"nothing, while Program is allowed", ready, FocusedControl::none, ReturnAction::program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(returnAction(c.values, c.focus), c.expected);
    }
}

TEST(ContentRules, ResultPanelTitlesAndMessages) {
    WorkspaceValues values = idle();
    EXPECT_FALSE(resultPanel(values));
    values.showingProgramComplete = true;
    values.programCompleteMessage = "ZP5K programmed successfully.";
    // The program-complete panel carries its own message. Once a read failure is also shown, the
    // read failure's panel replaces it.
    EXPECT_EQ(resultPanel(values),
              (ResultPanelContent{ResultPanelContent::Kind::programComplete, "Complete",
                                  "ZP5K programmed successfully."}));
    values.showingReadFailure = true;
    values.readFailureMessage = "No answer.";
    EXPECT_EQ(resultPanel(values), (ResultPanelContent{ResultPanelContent::Kind::readFailure,
                                                       "Read Failed", "No answer."}));
}

// Worked example: 32 blank channels at 0 MHz give two issues each, 64 in all, and the text is that
// count followed by " issues".
TEST(ContentRules, PlanSummaryAndOrigin) {
    WorkspaceValues values;
    for (std::int64_t id = 1; id <= 32; ++id) {
        values.channels.push_back(Channel::blank(id));
    }
    // The blank plan's frequencies of 0 MHz are outside 400-500 MHz.
    const PlanSummary blank = planSummary(values);
    EXPECT_FALSE(blank.valid);
    EXPECT_EQ(blank.text, QString::number(blank.issues.size()) + " issues");
    EXPECT_EQ(blank.issues.size(), 64);
    // Each issue carries the cell it is about: D1's receive, then its transmit frequency.
    ASSERT_EQ(blank.cells.size(), 64u);
    EXPECT_EQ(blank.cells[0].slotKey, "D1");
    EXPECT_EQ(blank.cells[0].column, ChannelRow::rxMHz);
    EXPECT_EQ(blank.cells[1].column, ChannelRow::txMHz);
    // The last cell is A16, so issues run slot by slot from D1 through D16 and then A1 through
    // A16, receive before transmit.
    EXPECT_EQ(blank.cells[63].slotKey, "A16");
    // Index 19 is A4 (16 digital slots, then the fourth analog one). With its frequencies valid, a
    // name of one space gives A4 an issue on its name column.
    values.channels[19].name = " ";
    values.channels[19].rxMHz = 462.5625;
    values.channels[19].txMHz = 462.5625;
    const PlanSummary unnamed = planSummary(values);
    const auto a4 =
        std::find_if(unnamed.cells.begin(), unnamed.cells.end(),
                     [](const PlanSummary::Cell& cell) { return cell.slotKey == "A4"; });
    ASSERT_NE(a4, unnamed.cells.end());
    EXPECT_EQ(a4->column, ChannelRow::name);
    // Restoring the name and putting every channel at 462.5625 MHz leaves no issue.
    values.channels[19].name = "CH A4";
    for (Channel& channel : values.channels) {
        channel.rxMHz = 462.5625;
        channel.txMHz = 462.5625;
    }
    const PlanSummary valid = planSummary(values);
    EXPECT_TRUE(valid.valid);
    EXPECT_EQ(valid.text, "Plan valid");
    EXPECT_TRUE(valid.issues.isEmpty());
}

// Without a master model the origin reads as awaiting backups with both flags set. A master model
// is named and clears both flags.
TEST(ContentRules, PlanOriginAndItsLook) {
    const struct {
        std::optional<RadioModel> master;
        PlanOrigin expected;
    } rows[] = {
        {std::nullopt, {"Awaiting RCD backups", true, true}},
        {RadioModel::zp5k, {"Master: ZP5K", false, false}},
        {RadioModel::zp5ki, {"Master: ZP5Ki", false, false}},
    };
    for (const auto& row : rows) {
        WorkspaceValues values;
        values.masterModel = row.master;
        EXPECT_EQ(planOrigin(values), row.expected) << row.expected.text.toStdString();
    }
}

TEST(ContentRules, PickerEntries) {
    // The first entry of each picker is a prompt with no value.
    EXPECT_EQ(radioTypeEntries(), (std::vector<RadioTypeEntry>{
                                      {"Choose type…", std::nullopt},
                                      {"ZP5K", RadioModel::zp5k},
                                      {"ZP5Ki", RadioModel::zp5ki},
                                  }));

    const CableEntry none{"Choose programming cable…", "", ""};
    // Only ttyUSB0 has a stable name; the device name is the path's last component, wherever
    // the path leads.
    const StableCableName stable = [](const QString& path) {
        // Any other path gets an empty QString, which the expected entries show as no stable name.
        return path == cable ? QStringLiteral("/dev/serial/by-id/usb-cable-1") : QString();
    };
    // Each row lists the port paths, the name lookup and the expected entries. An empty
    // StableCableName means no lookup, which leaves every stable name empty.
    const struct {
        const char* state;
        std::vector<std::string> ports;
        StableCableName stableName;
        std::vector<CableEntry> expected;
    } rows[] = {
        {"no cable", {}, stable, {none}},
        {"two cables, one with a stable name",
         {"/dev/ttyUSB0", "/dev/ttyACM1"},
         stable,
         {none,
          {"ttyUSB0", "/dev/ttyUSB0", "/dev/serial/by-id/usb-cable-1"},
          {"ttyACM1", "/dev/ttyACM1", ""}}},
        {"a cable listed by a longer path",
         {"/dev/serial/by-id/usb-cable-2"},
         stable,
         {none, {"usb-cable-2", "/dev/serial/by-id/usb-cable-2", ""}}},
        {"no lookup of stable names",
         {"/dev/ttyUSB0"},
         {},
         {none, {"ttyUSB0", "/dev/ttyUSB0", ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        WorkspaceValues values;
        for (const std::string& path : row.ports) {
            values.ports.push_back(RadioPort{path});
        }
        EXPECT_EQ(cableEntries(values, row.stableName), row.expected);
    }
}

// The message follows the state as it moves from reading to writing, then to verifying, then to an
// unverified write.
TEST(ContentRules, ClosingSaysWhatRunsOrHowToVerifyLater) {
    WorkspaceValues values = idle();
    values.isLiveReading = true;
    EXPECT_EQ(closeDecision(values).message,
              "A radio is being read. Close Ferrolink once the read has finished.");
    values.isLiveReading = false;
    values.isProgramming = true;
    EXPECT_TRUE(closeDecision(values).message.startsWith("A radio is being written"));
    // With a pending write, a programming pass is reported as verifying rather than writing.
    values.pendingVerification = write();
    EXPECT_TRUE(closeDecision(values).message.startsWith("A written radio is being verified"));

    values.isProgramming = false;
    // The record path contains spaces, so the expected command quotes it in single quotes and adds
    // the write's port.
    values.unverifiedWriteRecord = "/home/tech/Documents/Norix Radio Backups/ZP5K-1-pending.json";
    values.unverifiedWritePort = "/dev/ttyUSB0";
    const CloseDecision question = closeDecision(values);
    EXPECT_EQ(question.kind, Close::confirm);
    EXPECT_EQ(question.title, "Write not verified");
    EXPECT_EQ(question.message,
              "The last write to the ZP5K has not been verified. To verify it later, "
              "power-cycle the radio and run:\n\n"
              "ferrolink-cli verify '/home/tech/Documents/Norix Radio Backups/"
              "ZP5K-1-pending.json' --port /dev/ttyUSB0\n\nClose Ferrolink anyway?");

    // A record that could not be saved: the write cannot be verified once the window closes.
    values.unverifiedWriteRecord.clear();
    EXPECT_TRUE(closeDecision(values).message.contains("cannot be verified"));
}

}  // namespace
}  // namespace ferrolink::test_support
