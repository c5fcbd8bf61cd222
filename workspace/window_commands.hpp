#pragma once

#include <QString>
#include <cstddef>
#include <iterator>
#include <optional>

#include "workspace/workspace_values.hpp"

namespace ferrolink {

/// Every command of the window. Each is one action of the window, whichever button, menu entry
/// or key triggers it. To add one: a value here (before `quit`, the last), in `allCommands`, its
/// row in `commandState()`, and its entry (keys and what it calls) in the window's action table.
enum class Command {
    readRadio,
    program,
    verifyLastWrite,
    refreshCables,
    refreshConnection,
    applyCompanyStandard,
    openPlan,
    savePlan,
    importCsv,
    exportCsv,
    cableCheck,
    saveRadioSheet,
    fleetRecords,
    restoreBackup,
    undo,
    redo,
    quit,
};

inline constexpr Command allCommands[] = {
    Command::readRadio,
    Command::program,
    Command::verifyLastWrite,
    Command::refreshCables,
    Command::refreshConnection,
    Command::applyCompanyStandard,
    Command::openPlan,
    Command::savePlan,
    Command::importCsv,
    Command::exportCsv,
    Command::cableCheck,
    Command::saveRadioSheet,
    Command::fleetRecords,
    Command::restoreBackup,
    Command::undo,
    Command::redo,
    Command::quit,
};
// Every command is listed once: a command left out would escape the tests of the table.
static_assert(std::size(allCommands) == static_cast<std::size_t>(Command::quit) + 1,
              "every command, quit the last, is in allCommands");

/// What a command shows and allows now.
struct CommandState {
    /// Its text, its mnemonic marked by "&" before the letter ("&Read Radio"); the accessible name
    /// is the text without the mark.
    QString text;
    bool enabled = false;
    bool visible = true;
    /// It is the window's default: Return triggers it where the focus does not take Return, and
    /// its button is drawn as the default.
    bool isDefault = false;

    bool operator==(const CommandState&) const = default;
};

/// Nothing may be used beneath the result panel but the window's closing.
CommandState commandState(const WorkspaceValues& values, Command command);

/// Whether `command` starts work on a radio (or its cable).
bool touchesRadio(Command command);

/// The question asked before a Read or a Program that would touch the radio whose write still
/// awaits verification in this window: a read would drop the write's verification, a second
/// write would overwrite an unverified one. "Cancel" is its default answer.
struct RadioQuestion {
    QString title;
    QString message;
    /// The button that goes ahead: "Read Anyway" or "Program Anyway".
    QString goAhead;
};
/// The question before `command`, or nothing when it may start at once. A Read asks when the
/// unverified write's radio model is chosen on the cable it was written on (the radio cannot be
/// told apart before it is read); a Program when the radio read has that write's identity.
std::optional<RadioQuestion> radioQuestion(const WorkspaceValues& values, Command command);

}  // namespace ferrolink
