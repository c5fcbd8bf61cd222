#pragma once

#include <QAction>
#include <QObject>
#include <map>

#include "workspace/window_commands.hpp"

class QAbstractButton;

namespace ferrolink {

class ContentView;

/// One QAction per command of the window. Its text, enabled state and visibility come from the
/// workspace's content state (`commandState()`), its keys from the table in window_actions.cpp;
/// every button, menu entry and key of a command triggers its action. Shortcuts are live in the
/// whole window. Triggering a command the content state does not allow now does nothing.
class WindowActions : public QObject {
    Q_OBJECT
public:
    /// Makes the actions of `view` and adds them to it, so that their keys work in its window.
    explicit WindowActions(ContentView& view);

    QAction& action(Command command) const { return *actions_.at(command); }

    /// Shows the content state's text, enabled state and visibility of every command.
    void render(const WorkspaceValues& values);

    /// The command `action` is for.
    static Command commandOf(const QAction& action);

    /// `button` shows `action`'s text, enabled state and visibility and triggers it when pressed.
    static void bind(QAbstractButton& button, QAction& action);

    /// What a command does once its action is triggered and allowed (see ContentView::run).
    static void perform(ContentView& view, Command command);

private:
    ContentView& view_;
    std::map<Command, QAction*> actions_;
};

}  // namespace ferrolink
