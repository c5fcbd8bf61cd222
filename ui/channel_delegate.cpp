#include "ui/channel_delegate.hpp"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "ui/channel_row.hpp"
#include "ui/channel_table_model.hpp"

namespace ferrolink {

namespace {

constexpr int rowHeight = 30;
constexpr qreal dividerOpacity = 0.45;

bool isTextColumn(int column) {
    return column == ChannelRow::name || column == ChannelRow::rxMHz ||
           column == ChannelRow::txMHz || column == ChannelRow::rxSignal ||
           column == ChannelRow::txSignal;
}

bool isFrequencyColumn(int column) {
    return column == ChannelRow::rxMHz || column == ChannelRow::txMHz;
}

QRect checkboxRect(const QStyleOptionViewItem& option, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton button;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, widget);
    QRect rect(QPoint(), indicator.size());
    rect.moveCenter(option.rect.center());
    return rect;
}

}  // namespace

QWidget* ChannelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    const int column = index.column();
    if (column == ChannelRow::power) {
        auto* picker = new QComboBox(parent);
        picker->addItems({QStringLiteral("Low"), QStringLiteral("High")});
        picker->setAccessibleName(ChannelRow::title(column));
        connect(picker, &QComboBox::activated, this,
                [this, picker] { emit const_cast<ChannelDelegate*>(this)->commitData(picker); });
        return picker;
    }
    if (isTextColumn(column)) {
        auto* field = new QLineEdit(parent);
        field->setPlaceholderText(ChannelRow::placeholder(column));
        field->setAccessibleName(ChannelRow::placeholder(column));
        field->setFrame(false);
        // Every keystroke changes the channel at once.
        connect(field, &QLineEdit::textEdited, this,
                [this, field] { emit const_cast<ChannelDelegate*>(this)->commitData(field); });
        return field;
    }
    return nullptr;
}

void ChannelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* picker = qobject_cast<QComboBox*>(editor)) {
        picker->setCurrentIndex(index.data(Qt::EditRole).toInt());
        return;
    }
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (!field) {
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (field->text() == text) {
        return;
    }
    // While a frequency is being typed ("433." or "433.50"), the field keeps what was typed as
    // long as it means the value the channel holds.
    if (isFrequencyColumn(index.column())) {
        const QLocale locale;
        const auto typed = parseFrequency(field->text(), locale);
        const auto held = parseFrequency(text, locale);
        if (typed && held && *typed == *held) {
            return;
        }
    }
    field->setText(text);
}

void ChannelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* picker = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, picker->currentIndex(), Qt::EditRole);
    } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, field->text(), Qt::EditRole);
    }
}

void ChannelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    editor->setGeometry(option.rect.adjusted(1, 2, -1, -2));
}

QSize ChannelDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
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
    item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);

    if (column == ChannelRow::power) {
        QStyleOptionComboBox picker;
        picker.initFrom(widget);
        picker.rect = option.rect.adjusted(2, 3, -4, -3);
        picker.currentText = index.data(Qt::DisplayRole).toString();
        picker.state = QStyle::State_Enabled;
        style->drawComplexControl(QStyle::CC_ComboBox, &picker, painter, widget);
        style->drawControl(QStyle::CE_ComboBoxLabel, &picker, painter, widget);
    } else if (column == ChannelRow::scan) {
        QStyleOptionButton box;
        box.rect = checkboxRect(option, widget);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    } else if (item.text.isEmpty()) {
        const QString placeholder = index.data(ChannelTableModel::PlaceholderRole).toString();
        item.text = placeholder;
        item.palette.setColor(QPalette::Text, item.palette.color(QPalette::PlaceholderText));
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }

    QColor divider = option.palette.color(QPalette::Mid);
    divider.setAlphaF(static_cast<float>(dividerOpacity));
    painter->save();
    painter->setPen(divider);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

bool ChannelDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() != ChannelRow::scan) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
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
        return false;
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace ferrolink
