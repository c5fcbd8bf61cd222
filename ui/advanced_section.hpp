#pragma once

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "ui/card.hpp"

namespace ferrolink {

class ChannelTable;
class SymbolLabel;
class WindowActions;
class WorkspaceModel;

/// The "Advanced channel tools" section, opened and closed by its header: the plan summary, the
/// origin of the plan, "Verify Last Write (Optional)" while a write can be verified, the plan
/// commands with the "More" menu, and the channel table.
class AdvancedSection : public Card {
    Q_OBJECT
public:
    /// Its buttons and the "More" menu trigger the actions of `actions`.
    AdvancedSection(WorkspaceModel& workspace, WindowActions& actions, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);

    /// Shows the workspace's current values and enables what may be used now.
    void render();

    QToolButton& toggle() const { return *toggle_; }
    /// "Plan valid" or "N issues"; pressing it opens the list of the issues.
    QPushButton& planSummary() const { return *summary_; }
    QLabel& origin() const { return *origin_; }
    QPushButton& verifyButton() const { return *verify_; }
    QPushButton& moreButton() const { return *more_; }
    QMenu& moreMenu() const { return *moreMenu_; }
    ChannelTable& table() const { return *table_; }

signals:
    void expandedChanged(bool expanded);

private:
    void renderToggle();

    WorkspaceModel& workspace_;
    QToolButton* toggle_;
    QWidget* body_;
    SymbolLabel* summarySymbol_;
    QPushButton* summary_;
    SymbolLabel* originSymbol_;
    QLabel* origin_;
    QPushButton* verify_;
    QPushButton* more_;
    QMenu* moreMenu_;
    ChannelTable* table_;
};

}  // namespace ferrolink
