#pragma once

#include <QStyledItemDelegate>

namespace ferrolink {

class ChannelTableModel;

/// Draws and edits the cells of the channel table: text fields that keep what is typed until the
/// edit is finished, a picker for the power that opens with its list, a centred checkbox for
/// scan, grey placeholders in empty fields, the id with its slot key, the digital note, a frame
/// around the current cell, and a faint divider under every line.
///
/// An edit is finished by Return, Tab, Shift+Tab or the focus leaving the field, and abandoned
/// by Escape. A field that was opened and left unchanged changes nothing. A frequency that is not
/// a number is refused: on Return or Tab the field stays open with the text marked, otherwise
/// the cell keeps its value; either way `editRefused` says why.
class ChannelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// Edits the cells of `model`, which must outlive the delegate.
    explicit ChannelDelegate(ChannelTableModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    /// A typed text was not taken into the cell at `index`; `message` says why.
    void editRefused(const QModelIndex& index, const QString& message) const;
    /// A typed text was taken into a cell.
    void editAccepted(const QModelIndex& index) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    /// Ends the edit in `editor` as Return (`hint` NoHint) or Tab would; false, with the field
    /// left open and its text marked, when the typed text is refused.
    bool finish(QWidget* editor, EndEditHint hint);
    QModelIndex indexOf(const QWidget* editor) const;

    ChannelTableModel& model_;
};

}  // namespace ferrolink
