#pragma once

#include <QMainWindow>

#include "workspace/workspace_environment.hpp"

namespace ferrolink {

class ContentView;

/// The application's one window, titled "Ferrolink v2.6.0", whose content is one ContentView.
/// The program makes one FerrolinkApp and nothing in the window opens another.
class FerrolinkApp {
public:
    explicit FerrolinkApp(WorkspaceEnvironment environment);
    ~FerrolinkApp();
    FerrolinkApp(const FerrolinkApp&) = delete;
    FerrolinkApp& operator=(const FerrolinkApp&) = delete;

    QMainWindow& window() { return window_; }
    ContentView& content() const { return *content_; }

    /// Shows the window at its ideal size.
    void show();

private:
    QMainWindow window_;
    ContentView* content_;
};

}  // namespace ferrolink
