#pragma once

#include <QDialog>
#include <QListWidget>
#include <QStringList>

#include "workspace/content_state.hpp"

namespace ferrolink {

class ChannelTable;

/// The plan's validation issues in full, one per line of a scrolling list, in a dialog over the
/// window. Choosing an issue (Return or a double click) closes the list and makes the cell it
/// is about the current cell of the table; Escape closes it.
class PlanIssuesList : public QDialog {
    Q_OBJECT
public:
    PlanIssuesList(const PlanSummary& summary, ChannelTable& table, QWidget* parent);

    /// Opens the list of the issues of `summary` over `parent`, window-modal; it deletes itself
    /// when closed.
    static PlanIssuesList* open(const PlanSummary& summary, ChannelTable& table, QWidget* parent);

    QListWidget& list() const { return *list_; }

private:
    void choose(QListWidgetItem* item);

    ChannelTable& table_;
    QListWidget* list_;
};

}  // namespace ferrolink
