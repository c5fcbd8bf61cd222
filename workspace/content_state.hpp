#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "workspace/workspace_values.hpp"

namespace ferrolink {

// What the window shows and allows, derived from the workspace's values each time they change.
// The window shows these and decides nothing itself.

/// A radio is being read, written or verified, or the cable is being released: every other radio
/// operation and every change of the plan waits.
bool busy(const WorkspaceValues& values);

/// A model and a cable are chosen, nothing runs or is shown over the window, no write awaits
/// verification and no radio is ready.
bool canRead(const WorkspaceValues& values);

/// A cable is chosen, nothing runs or is shown over the window, no write awaits verification,
/// and the radio read last is ready on that very cable.
bool canAdvance(const WorkspaceValues& values);

/// No read, write or cable refresh runs: the plan and its commands may be used. An edit made
/// while one runs would be overwritten by its outcome.
bool canEditPlan(const WorkspaceValues& values);

/// The status line of the main bar.
QString stageStatus(const WorkspaceValues& values);

/// "Refreshing", "Reading", "Verifying", "Restoring" or "Programming" while one runs, else
/// nothing.
std::optional<QString> activityLabel(const WorkspaceValues& values);

/// "Reading…" while a read runs, else "Read Radio".
QString readButtonLabel(const WorkspaceValues& values);

/// The radio type may be changed: no radio is being read or written and no write awaits
/// verification.
bool radioTypePickerEnabled(const WorkspaceValues& values);

/// "Refresh Connection" may be pressed: no radio operation or cable release runs.
bool refreshConnectionEnabled(const WorkspaceValues& values);

/// "Verify Last Write (Optional)" is shown: a write awaits verification, pending or optional.
bool verifyButtonVisible(const WorkspaceValues& values);
/// ... and may be pressed: nothing runs (a cable release included) and a cable is chosen.
bool verifyButtonEnabled(const WorkspaceValues& values);

/// "Save Radio Sheet…" of the last verification may be chosen: a write was verified in this
/// window.
bool canSaveLastRadioSheet(const WorkspaceValues& values);

/// The plan summary of the advanced section.
struct PlanSummary {
    bool valid = true;
    /// "Plan valid", or the number of issues followed by " issues".
    QString text;
    /// Every issue, one per entry.
    QStringList issues;
    /// Where each of `issues` is: its line's slot key and the column of its cell, in the
    /// channel table's columns.
    struct Cell {
        QString slotKey;
        int column = 0;
    };
    std::vector<Cell> cells;
};
PlanSummary planSummary(const WorkspaceValues& values);

/// Where the table's plan came from, and how that shows.
struct PlanOrigin {
    /// "Awaiting RCD backups" while it came from no radio image, else "Master: " and the model.
    QString text;
    /// The "awaiting" symbol shows before the text: the plan came from no radio image yet.
    bool showsSymbol = false;
    /// The text is in the secondary colour (awaiting), else in the normal one.
    bool secondary = false;

    bool operator==(const PlanOrigin&) const = default;
};
PlanOrigin planOrigin(const WorkspaceValues& values);

/// The result panel over the window.
struct ResultPanelContent {
    enum class Kind { readFailure, programComplete };
    Kind kind = Kind::readFailure;
    /// "Read Failed" or "Complete".
    QString title;
    QString message;
    /// The read could not open or configure the cable: "Cable Check…" is offered beside "OK".
    bool offersCableCheck = false;

    bool operator==(const ResultPanelContent&) const = default;
};
/// The panel shown, a read failure before a completed write; nothing when neither is shown.
/// While it shows, it is the only part of the window that can be used.
std::optional<ResultPanelContent> resultPanel(const WorkspaceValues& values);

/// What has the keyboard focus when Return is pressed.
enum class FocusedControl {
    /// Nothing that takes Return: the window's content itself, or a checkbox.
    none,
    /// A push button (or a tool button).
    button,
    /// Any other control, which takes Return itself: a picker, the channel table, a text field.
    otherControl,
};

/// What Return does.
enum class ReturnAction {
    nothing,
    /// Presses the focused button.
    pressFocusedButton,
    /// The window's default action: Read Radio.
    read,
    /// The window's default action: Program.
    program,
};
/// A focused button takes Return; the window's default action (Read, else Program) only when
/// nothing else has the focus, and only while it is allowed. Under the result panel, the panel's
/// button has the focus.
ReturnAction returnAction(const WorkspaceValues& values, FocusedControl focus);

/// Where the keyboard focus goes when a radio operation has ended or a panel over the window
/// has closed: to the control of the technician's next step. Never to Read Radio, so that a
/// second press of the key that closed a panel cannot start a read.
enum class NextStep {
    /// The radio type picker: the pass over the next radio starts there.
    radioType,
    /// Program: the radio was read and backed up.
    program,
    /// "Verify Last Write (Optional)": a write awaits verification and nothing else can be done.
    verify,
};
NextStep nextStep(const WorkspaceValues& values);

/// What closing the window does.
struct CloseDecision {
    enum class Kind {
        /// The window closes.
        close,
        /// The window stays; the notice says what runs.
        refuse,
        /// The window asks first; it closes only when the user confirms.
        confirm,
    };
    Kind kind = Kind::close;
    QString title;
    QString message;
};
/// Refused while a radio is being read, written or verified; confirmed first while a write has
/// not been verified (the question names the command that verifies it later).
CloseDecision closeDecision(const WorkspaceValues& values);

}  // namespace ferrolink
