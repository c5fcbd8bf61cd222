#pragma once

#include <QMainWindow>
#include <functional>

#include "workspace/content_state.hpp"
#include "workspace/workspace_environment.hpp"

namespace ferrolink {

class ContentView;

/// The application's one window, titled "Ferrolink v" and the version, whose content is one
/// ContentView. The program makes one FerrolinkApp and nothing in the window opens another.
///
/// Closing the window asks the workspace first: while a radio is being read, written or
/// verified the window stays open with a notice saying what runs; while a write has not been
/// verified it closes only when the user confirms. The end of the desktop session asks the same.
/// While the result panel covers the content,
/// the window's menus (the demo's) are disabled too.
class FerrolinkApp : public QObject {
public:
    /// Asks the user whether to close anyway; true to close.
    using Confirmation = std::function<bool(const CloseDecision& question)>;

    explicit FerrolinkApp(WorkspaceEnvironment environment);
    ~FerrolinkApp() override;
    FerrolinkApp(const FerrolinkApp&) = delete;
    FerrolinkApp& operator=(const FerrolinkApp&) = delete;

    QMainWindow& window() { return window_; }
    ContentView& content() const { return *content_; }

    /// Shows the window at its ideal size.
    void show();

    /// Replaces the question asked before closing with a write not verified (a dialog by
    /// default).
    void setCloseConfirmation(Confirmation confirm) { confirm_ = std::move(confirm); }

    /// The desktop session is ending: whether the program may end with it, decided as a close
    /// of the window is. An unverified write is confirmed only when the session lets the program
    /// ask (`canAsk`); otherwise the end is refused, as it is while a radio operation runs.
    bool mayEndSession(bool canAsk);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow window_;
    ContentView* content_;
    Confirmation confirm_;
};

}  // namespace ferrolink
