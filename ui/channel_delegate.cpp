/*
 * Paints and edits the channel table's cells. `createEditor` builds a PowerPicker for the power
 * column or a QLineEdit for the text columns, and stores the cell's row and column on the editor
 * so `finish` can find the cell again through `indexOf`. `setEditorData` and `setModelData` move
 * values between editor and model, and a text the model does not accept is refused with
 * `editRefused`. `eventFilter` turns Tab, Return and Escape into `finish` or `closeEditor`.
 * `paint` draws each kind of cell by hand, and `editorEvent` toggles the scan checkbox without
 * opening an editor.
 */
#include "ui/channel_delegate.hpp"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <functional>

#include "ui/channel_table_model.hpp"
#include "ui/colors.hpp"
#include "workspace/channel_row.hpp"

namespace ferrolink {

namespace {

// Minimum row height; `sizeHint` takes the larger of this and the style's own height.
constexpr int rowHeight = 30;
constexpr qreal dividerOpacity = 0.45;
// Pixels reserved at the left of an id cell for its digits; the slot key starts 4 pixels past
// them.
constexpr int idDigitsWidth = 22;
// Property names under which each editor carries the row and column of its cell.
const char* const rowProperty = "channelRow";
const char* const columnProperty = "channelColumn";

// The columns edited in a QLineEdit; besides these, only the power column gets an editor.
bool isTextColumn(int column) {
    return column == ChannelRow::name || column == ChannelRow::rxMHz ||
           column == ChannelRow::txMHz || column == ChannelRow::rxSignal ||
           column == ChannelRow::txSignal;
}

// The checkbox indicator at the style's own size, centred in the cell. `editorEvent` still toggles
// on a click anywhere in the cell, not only on this box.
QRect checkboxRect(const QStyleOptionViewItem& option, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton button;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, widget);
    QRect rect(QPoint(), indicator.size());
    rect.moveCenter(option.rect.center());
    return rect;
}

/// The power picker: it opens with its list showing, and the edit ends when the list closes,
/// with the entry chosen or, after Escape, without a change.
class PowerPicker : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Called after every closing of the list, whether or not an entry was chosen.
    std::function<void()> listClosed;
    /// Set once the edit has ended, so that it ends only once.
    bool ended = false;

    void hidePopup() override {
        QComboBox::hidePopup();
        if (listClosed) {
            listClosed();
        }
    }

protected:
    void showEvent(QShowEvent* event) override {
        QComboBox::showEvent(event);
        // The list opens only on the first show, so the picker opens with its list showing but
        // later shows do not reopen it.
        if (!shownOnce_) {
            shownOnce_ = true;
            showPopup();
        }
    }

private:
    bool shownOnce_ = false;
};

}  // namespace

ChannelDelegate::ChannelDelegate(ChannelTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QModelIndex ChannelDelegate::indexOf(const QWidget* editor) const {
    return model_.index(editor->property(rowProperty).toInt(),
                        editor->property(columnProperty).toInt());
}

QWidget* ChannelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    const int column = index.column();
    // The cell's accessible description, meaning its line, becomes the editor's description.
    const QString lineName = index.data(Qt::AccessibleDescriptionRole).toString();
    QWidget* editor = nullptr;
    if (column == ChannelRow::power) {
        auto* picker = new PowerPicker(parent);
        picker->addItems(ChannelRow::powerEntries());
        // `commitData` and `closeEditor` are non-const signals, and `createEditor` is const, so
        // the delegate is reached through a cast.
        auto* self = const_cast<ChannelDelegate*>(this);
        // Choosing an entry commits it and closes the picker; `ended` makes sure an edit already
        // ended is not ended a second time.
        connect(picker, &QComboBox::activated, self, [self, picker] {
            if (!picker->ended) {
                picker->ended = true;
                emit self->commitData(picker);
                emit self->closeEditor(picker, NoHint);
            }
        });
        // The list closes before the chosen entry is announced: end the edit without a change
        // only once that has had its turn.
        picker->listClosed = [self, picker] {
            // Deferred by one turn of the event loop so that a pending `activated` runs first and
            // sets `ended`. Only if nothing was chosen, and the picker is still showing, does the
            // edit end without a change.
            QTimer::singleShot(0, picker, [self, picker] {
                if (!picker->ended && picker->isVisible()) {
                    picker->ended = true;
                    emit self->closeEditor(picker, RevertModelCache);
                }
            });
        };
        editor = picker;
    } else if (isTextColumn(column)) {
        auto* field = new QLineEdit(parent);
        field->setPlaceholderText(ChannelRow::placeholder(column));
        // Framed like the current cell, so that an open field is told from one that is not.
        field->setStyleSheet(
            QStringLiteral(
                "QLineEdit { border: 2px solid %1; border-radius: 4px; padding: 0 1px; }")
                .arg(Colors::accent(field->palette()).name()));
        editor = field;
    } else {
        return nullptr;
    }
    // `finish` receives only the widget, so the cell's position is kept on it and read back by
    // `indexOf`.
    editor->setProperty(rowProperty, index.row());
    editor->setProperty(columnProperty, column);
    // Power is the only edited column without a placeholder, so it is named in full; every other
    // editor takes its column's placeholder as its name.
    editor->setAccessibleName(ChannelRow::placeholder(column).isEmpty()
                                  ? QStringLiteral("Power")
                                  : ChannelRow::placeholder(column));
    editor->setAccessibleDescription(lineName);
    return editor;
}

void ChannelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* picker = qobject_cast<QComboBox*>(editor)) {
        // For power, the EditRole value is the chosen entry's index in `powerEntries`.
        picker->setCurrentIndex(index.data(Qt::EditRole).toInt());
        return;
    }
    auto* field = qobject_cast<QLineEdit*>(editor);
    // Once something is typed the field keeps it, whatever else changes in the plan meanwhile.
    if (!field || field->isModified()) {
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (field->text() != text) {
        field->setText(text);
    }
}

void ChannelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* picker = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, picker->currentIndex(), Qt::EditRole);
        return;
    }
    auto* field = qobject_cast<QLineEdit*>(editor);
    // A field passed through without typing changes nothing, not even the digits it shows.
    if (!field || !field->isModified()) {
        return;
    }
    // When the text is refused, the model is left unchanged and the field keeps the typed text.
    // This path is taken by any commit, including the one when focus leaves the field.
    if (!model_.accepts(index, field->text())) {
        emit editRefused(index, model_.refusal(index, field->text()));
        return;
    }
    model->setData(index, field->text(), Qt::EditRole);
    // Cleared so that a second commit writes nothing and `setEditorData` may refresh the field
    // again.
    field->setModified(false);
    emit editAccepted(index);
}

bool ChannelDelegate::finish(QWidget* editor, EndEditHint hint) {
    auto* field = qobject_cast<QLineEdit*>(editor);
    // The text is checked before committing so that a refused text leaves the editor open, with
    // the text selected, instead of closing it.
    if (field && field->isModified()) {
        const QModelIndex index = indexOf(editor);
        if (!model_.accepts(index, field->text())) {
            field->selectAll();
            emit editRefused(index, model_.refusal(index, field->text()));
            return false;
        }
    }
    // `commitData` leads to `setModelData`, which writes the text. The hint then lets the view
    // move to the next or previous cell on Tab.
    emit commitData(editor);
    emit closeEditor(editor, hint);
    return true;
}

bool ChannelDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || event->type() != QEvent::KeyPress) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab with Ctrl or Alt held goes on to the base handling untouched.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
                break;
            }
            // Backtab, or Tab with Shift held, moves back. The key is consumed even when `finish`
            // refuses, so a refused field stays open.
            finish(editor, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)
                               ? EditPreviousItem
                               : EditNextItem);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Only text fields finish on Return; for the picker the key goes on to the base
            // handling.
            if (qobject_cast<QLineEdit*>(editor)) {
                finish(editor, NoHint);
                return true;
            }
            break;
        case Qt::Key_Escape:
            // Escape ends any editor without committing, which leaves the model as it was.
            emit closeEditor(editor, RevertModelCache);
            return true;
        default:
            break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void ChannelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    // Inset by 1 pixel at the sides and 2 at top and bottom, so the editor's frame stays inside
    // the cell and off the divider.
    editor->setGeometry(option.rect.adjusted(1, 2, -1, -2));
}

QSize ChannelDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // Never narrower than the column width from ChannelRow, and never shorter than `rowHeight`.
    return {std::max(base.width(), ChannelRow::width(index.column())),
            std::max(base.height(), rowHeight)};
}

void ChannelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int column = index.column();
    const bool focused = option.state & QStyle::State_HasFocus;
    const QStyle::State enabled = option.state & QStyle::State_Enabled;
    // The style draws no selection or focus highlight; the current cell gets the accent frame
    // drawn further down instead.
    item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // `enabled` holds only the State_Enabled flag, so this branch runs when the table is disabled.
    if (!enabled) {
        // The secondary colour of ids and notes is fixed; a resting table greys them too.
        item.palette.setBrush(QPalette::Text,
                              option.palette.brush(QPalette::Disabled, QPalette::Text));
    }

    if (column == ChannelRow::power) {
        QStyleOptionComboBox picker;
        picker.initFrom(widget);
        // The cell is drawn as a combo box even though no picker exists until it is edited.
        picker.rect = option.rect.adjusted(2, 3, -4, -3);
        picker.currentText = index.data(Qt::DisplayRole).toString();
        // The drawn picker carries only the enabled flag, so it never shows hover or focus.
        picker.state = enabled;
        style->drawComplexControl(QStyle::CC_ComboBox, &picker, painter, widget);
        style->drawControl(QStyle::CE_ComboBoxLabel, &picker, painter, widget);
    } else if (column == ChannelRow::scan) {
        QStyleOptionButton box;
        box.palette = option.palette;
        box.rect = checkboxRect(option, widget);
        // A Checked value in CheckStateRole draws the box on; any other value draws it off.
        box.state =
            enabled | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                             : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    } else if (column == ChannelRow::id) {
        // The id's digits right-aligned in their own space, then the slot key.
        const QRect digits(option.rect.left(), option.rect.top(), idDigitsWidth,
                           option.rect.height());
        // The digits are drawn in their reserved strip with the item's own alignment, then the
        // slot key is drawn left-aligned in the rest of the cell.
        item.text = index.data(Qt::DisplayRole).toString();
        item.rect = digits;
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        item.text = index.data(ChannelTableModel::SlotKeyRole).toString();
        item.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        item.rect = option.rect.adjusted(idDigitsWidth + 4, 0, 0, 0);
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    } else if (item.text.isEmpty()) {
        const QString placeholder = index.data(ChannelTableModel::PlaceholderRole).toString();
        item.text = placeholder;
        item.palette.setColor(QPalette::Text, item.palette.color(QPalette::PlaceholderText));
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }

    // The painter state is saved and restored so the pen, brush and antialiasing used here do not
    // carry into the next cell.
    painter->save();
    QColor divider = option.palette.color(QPalette::Mid);
    divider.setAlphaF(static_cast<float>(dividerOpacity));
    painter->setPen(divider);
    // The divider is the palette's Mid colour at 45% opacity, along the cell's bottom edge.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // The current cell is always marked, whatever it holds.
    if (focused) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Colors::accent(option.palette), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
    painter->restore();
}

bool ChannelDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() != ChannelRow::scan) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    // For scan, releasing the left button inside the cell toggles the box, as do Space and Select.
    // Presses and double clicks are consumed so the view neither starts an edit nor reacts to
    // them.
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick) {
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggle) {
        // Other events are left to the view.
        return false;
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Returns whether the model took the new state.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace ferrolink
