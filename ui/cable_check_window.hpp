#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ferrolink {

class CableCheckModel;
class WorkspaceModel;

/// "Cable Check": the cable doctor's checks of the chosen cable, one entry per check with its
/// mark and text and, under a failed one, the one thing to do; "Copy" puts the whole report on
/// the clipboard as the command line prints it, "Check Again" runs the checks anew. Everything it
/// shows comes from the CableCheckModel it is given.
class CableCheckWindow : public QDialog {
    Q_OBJECT
public:
    /// Shows `model` (which it takes as its child) and runs the checks.
    explicit CableCheckWindow(CableCheckModel* model, QWidget* parent = nullptr);

    CableCheckModel& model() const { return *model_; }
    QListWidget& checks() const { return *checks_; }
    QLabel& summary() const { return *summary_; }
    QPushButton& copyButton() const { return *copy_; }
    QPushButton& againButton() const { return *again_; }

private:
    void render();

    CableCheckModel* model_;
    QLabel* summary_;
    QListWidget* checks_;
    QPushButton* copy_;
    QPushButton* again_;
};

/// Opens a Cable Check window over `parent` for the workspace's chosen cable; it is deleted when
/// closed. Nothing when no cable is chosen.
CableCheckWindow* openCableCheck(const WorkspaceModel& workspace, QWidget* parent);

}  // namespace ferrolink
