#pragma once

#include <QLabel>
#include <QTableView>
#include <vector>

namespace ferrolink {

class ChannelTableModel;
class WorkspaceModel;

/// The channel table of the advanced section: one ChannelRow line per channel under a header of
/// small semibold column titles, the columns at their fixed widths, and a digital channel's note
/// spanning both signalling cells.
///
/// Keyboard: the arrows move from cell to cell; Tab and Shift+Tab visit only the cells that can
/// be edited and leave the table after its last one (before its first one); Ctrl+Tab leaves at
/// once. A cell opens for editing on F2, Return, a double click or typing (Space toggles scan and
/// opens the power list, as do Alt+Down and a click on the picker); Escape abandons the edit.
/// A typed frequency that is refused is explained by `message()`.
class ChannelTable : public QTableView {
    Q_OBJECT
public:
    explicit ChannelTable(WorkspaceModel& workspace, QWidget* parent = nullptr);

    ChannelTableModel& channelModel() const { return *model_; }

    /// Whether line `row` shows the digital note across its two signalling cells.
    bool showsNote(int row) const;

    /// The line that says why a typed text was refused, for the section to place under the
    /// table; hidden when there is nothing to say.
    QLabel& message() const { return *message_; }

    /// Whether a cell is open for editing.
    bool isEditing() const { return state() == EditingState; }

    /// Makes the cell of the line with `slotKey` in `column` (where a plan issue is) the current
    /// cell and gives the table the focus.
    void showIssue(const QString& slotKey, int column);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void updateSpans();
    bool isStop(const QModelIndex& index) const;
    /// The next (or previous) cell that can be edited after `from` in reading order; invalid
    /// past the last (or before the first).
    QModelIndex nextStop(const QModelIndex& from, bool next) const;
    void moveTo(const QModelIndex& index);
    /// Leaves the table for the next (or previous) control of the window.
    bool leave(bool next);
    void showMessage(const QString& text);

    ChannelTableModel* model_;
    QLabel* message_;
    std::vector<bool> spanned_;
};

}  // namespace ferrolink
