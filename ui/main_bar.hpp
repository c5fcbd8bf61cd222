#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "ui/card.hpp"

namespace ferrolink {

class ProminentButton;
class SymbolLabel;
class WindowActions;
class WorkspaceModel;

/// The main bar: the stage ("PROGRAM RADIO", the running activity, the status line), the radio
/// type and cable pickers, the Channel Announce checkbox, and the Read and Program buttons.
class MainBar : public Card {
    Q_OBJECT
public:
    /// Read and Program trigger their actions of `actions`.
    MainBar(WorkspaceModel& workspace, WindowActions& actions, QWidget* parent = nullptr);

    /// Shows the workspace's current values and enables what may be used now.
    void render();

    QComboBox& radioTypePicker() const { return *radioType_; }
    QComboBox& cablePicker() const { return *cable_; }
    QCheckBox& announceBox() const { return *announce_; }
    ProminentButton& readButton() const { return *read_; }
    ProminentButton& programButton() const { return *program_; }
    QLabel& stageStatusLabel() const { return *status_; }
    QLabel& activityLabel() const { return *activity_; }

private:
    void radioTypeChosen(int index);
    void cableChosen(int index);
    void renderCables();

    WorkspaceModel& workspace_;
    QLabel* activity_;
    QLabel* status_;
    QComboBox* radioType_;
    QComboBox* cable_;
    QCheckBox* announce_;
    ProminentButton* read_;
    ProminentButton* program_;
};

}  // namespace ferrolink
