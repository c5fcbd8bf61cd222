#pragma once

#include <QDialog>
#include <QListWidget>
#include <QStringList>

namespace ferrolink {

class ChannelTable;

/// The plan's validation issues in full, one per line of a scrolling list, in a dialog over the
/// window. Choosing an issue (Return or a double click) closes the list and makes the cell it
/// is about the current cell of the table; Escape closes it.
class PlanIssuesList : public QDialog {
    Q_OBJECT
public:
    PlanIssuesList(const QStringList& issues, ChannelTable& table, QWidget* parent);

    /// Opens the list of `issues` over `parent`, window-modal; it deletes itself when closed.
    static PlanIssuesList* open(const QStringList& issues, ChannelTable& table, QWidget* parent);

    QListWidget& list() const { return *list_; }

private:
    void choose(QListWidgetItem* item);

    ChannelTable& table_;
    QListWidget* list_;
};

}  // namespace ferrolink
