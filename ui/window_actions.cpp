/*
 * Builds one QAction per entry of a static command table, giving each its keys, a window-wide
 * shortcut and a property naming its command. Triggering goes through ContentView::run, which
 * decides whether the command may run now and then calls perform to look up the entry's function.
 * render copies each command's state from the workspace values onto its action. bind mirrors an
 * action onto a button so the two stay in step.
 */
#include "ui/window_actions.hpp"

#include <QAbstractButton>
#include <QKeySequence>

#include "ui/backup_chooser.hpp"
#include "ui/cable_check_window.hpp"
#include "ui/content_view.hpp"
#include "ui/fleet_records_window.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

namespace {

/// A command's keys and what it calls. Read Radio and Program have no key of their own, only
/// their buttons' mnemonics: a stray key never starts a radio operation.
struct Entry {
    Command command;
    /// The platform's keys for the command, where it has them...
    QKeySequence::StandardKey standardKey;
    /// ... else this key; an empty combination for none.
    QKeyCombination key;
    void (*run)(ContentView& view);

    // The platform's bindings win, and the fixed key is used only when there are none. For
    // example, Quit falls back to Ctrl+Q on a platform with no Quit binding, and refreshCables,
    // having no standard key, gets just F5. An entry with neither gets no shortcut.
    QList<QKeySequence> keys() const {
        QList<QKeySequence> keys;
        if (standardKey != QKeySequence::UnknownKey) {
            keys = QKeySequence::keyBindings(standardKey);
        }
        if (keys.isEmpty() && key != QKeyCombination()) {
            keys.push_back(QKeySequence(key));
        }
        return keys;
    }
};

constexpr QKeySequence::StandardKey none = QKeySequence::UnknownKey;

// The radio operations in the table run on the automatic port held in the workspace values.
QString port(const ContentView& view) {
    return view.workspace().values().autoPort;
}

const Entry entries[] = {
    {Command::readRadio,
     none,
     {},
     [](ContentView& v) { v.workspace().readAttachedRadio(port(v)); }},
    {Command::program,
     none,
     {},
     [](ContentView& v) { v.workspace().programAttachedCompanyDefault(port(v)); }},
    {Command::verifyLastWrite,
     none,
     {},
     [](ContentView& v) { v.workspace().verifyLastWrite(port(v)); }},
    {Command::refreshCables, none, Qt::Key_F5,
     [](ContentView& v) { v.workspace().refreshPorts(); }},
    {Command::refreshConnection,
     none,
     {},
     [](ContentView& v) { v.workspace().refreshConnection(); }},
    {Command::applyCompanyStandard,
     none,
     {},
     [](ContentView& v) { v.workspace().applyCompanyStandard(); }},
    {Command::openPlan,
     QKeySequence::Open,
     {},
     [](ContentView& v) { v.workspace().openWorkspace(); }},
    {Command::savePlan,
     QKeySequence::Save,
     {},
     [](ContentView& v) { v.workspace().saveWorkspace(); }},
    {Command::importCsv, none, {}, [](ContentView& v) { v.workspace().openWorkspace(); }},
    {Command::exportCsv, none, {}, [](ContentView& v) { v.workspace().exportCSV(); }},
    {Command::cableCheck,
     none,
     {},
     [](ContentView& v) { openCableCheck(v.workspace(), v.window()); }},
    {Command::saveRadioSheet, none, {}, [](ContentView& v) { v.workspace().saveLastRadioSheet(); }},
    {Command::fleetRecords,
     none,
     {},
     [](ContentView& v) { openFleetRecords(v.workspace(), v.window()); }},
    {Command::restoreBackup, none, {}, [](ContentView& v) { openBackupChooser(v); }},
    {Command::undo, QKeySequence::Undo, {}, [](ContentView& v) { v.workspace().undoPlanChange(); }},
    {Command::redo, QKeySequence::Redo, {}, [](ContentView& v) { v.workspace().redoPlanChange(); }},
    {Command::quit, QKeySequence::Quit, Qt::CTRL | Qt::Key_Q,
     [](ContentView& v) { v.window()->close(); }},
};

const char* const commandProperty = "ferrolinkCommand";

}  // namespace

WindowActions::WindowActions(ContentView& view) : QObject(&view), view_(view) {
    for (const Entry& entry : entries) {
        // The action is owned by the view and added to it, so its shortcut is live anywhere in the
        // view's window.
        auto* action = new QAction(&view);
        action->setShortcuts(entry.keys());
        action->setShortcutContext(Qt::WindowShortcut);
        // The command is stored as an int so commandOf can recover it from the action alone.
        action->setProperty(commandProperty, static_cast<int>(entry.command));
        connect(action, &QAction::triggered, this,
                [this, command = entry.command] { view_.run(command); });
        view.addAction(action);
        actions_[entry.command] = action;
    }
}

void WindowActions::render(const WorkspaceValues& values) {
    for (const auto& [command, action] : actions_) {
        const CommandState state = commandState(values, command);
        action->setText(state.text);
        action->setEnabled(state.enabled);
        action->setVisible(state.visible);
    }
}

Command WindowActions::commandOf(const QAction& action) {
    return static_cast<Command>(action.property(commandProperty).toInt());
}

void WindowActions::bind(QAbstractButton& button, QAction& action) {
    auto show = [&button, &action] {
        button.setText(action.text());
        button.setEnabled(action.isEnabled());
        button.setVisible(action.isVisible());
    };
    // The button follows each later change of the action, and the connection is tied to the button
    // so it ends with it. The first show() copies the current state at once.
    connect(&action, &QAction::changed, &button, show);
    connect(&button, &QAbstractButton::clicked, &action, &QAction::trigger);
    show();
}

void WindowActions::perform(ContentView& view, Command command) {
    // This is a linear search of the table; a command without an entry does nothing.
    for (const Entry& entry : entries) {
        if (entry.command == command) {
            entry.run(view);
            return;
        }
    }
}

}  // namespace ferrolink
