/*
 * Shows ChannelTableModel as the channel table and sets how the keyboard and editing behave in it.
 * The constructor sets the fixed column widths from ChannelRow, links the delegate's accept and
 * refuse signals to the message label, and keeps each digital channel's note span in step with the
 * model through updateSpans. Tab moves through nextStop, which walks the cells in reading order
 * and stops only at editable or checkable ones; when none is left, leave hands the focus to the
 * window. edit and closeEditor change how editors open and close, and closeEditor sends a next or
 * previous hint back into the same Tab walk.
 */
#include "ui/channel_table.hpp"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "ui/channel_delegate.hpp"
#include "ui/channel_table_model.hpp"
#include "ui/colors.hpp"
#include "workspace/channel_row.hpp"

namespace ferrolink {

namespace {

// Every line has this height in pixels; the vertical header is set to Fixed, so a line never grows
// to fit its content.
constexpr int lineHeight = 30;

// True for the cells edited as typed text: the name, both frequencies and both signalling cells.
bool isTextColumn(int column) {
    return column != ChannelRow::id && column != ChannelRow::mode && column != ChannelRow::power &&
           column != ChannelRow::scan;
}

}  // namespace

ChannelTable::ChannelTable(WorkspaceModel& workspace, QWidget* parent)
    : QTableView(parent),
      model_(new ChannelTableModel(workspace, this)),
      message_(new QLabel(this)) {
    setModel(model_);
    // The delegate is a Qt child of the view; it is kept in a local so that its signals can be
    // connected below.
    auto* delegate = new ChannelDelegate(*model_, this);
    setItemDelegate(delegate);
    setAccessibleName(QStringLiteral("Channels"));
    // Nothing is ever selected: the current index alone marks the keyboard's place, and moveTo
    // only sets that index.
    setSelectionMode(QAbstractItemView::NoSelection);
    // AnyKeyPressed lets typing open a cell; edit() below stops a Space from opening a text cell
    // this way.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(lineHeight);

    QHeaderView* header = horizontalHeader();
    // All sections are Fixed first, so the widths set below hold; only the name is then switched
    // to Stretch.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Small semibold titles over a divider, as tight as the narrowest column needs.
    QFont small = header->font();
    // For example, a 12 pt header font becomes 9 pt.
    small.setPointSizeF(small.pointSizeF() * 0.75);
    small.setWeight(QFont::DemiBold);
    header->setFont(small);
    const QColor title = Colors::secondary(palette());
    // HexArgb keeps the 0.6 alpha from Colors::secondary; the default name() format would drop it
    // and draw the titles at full strength.
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: transparent; border: none;"
                       " border-bottom: 1px solid palette(mid); padding: 3px 2px; color: %1; }")
            .arg(title.name(QColor::HexArgb)));
    for (int column = 0; column < ChannelRow::columnCount; ++column) {
        header->resizeSection(column, ChannelRow::width(column));
    }
    // Every column keeps its own width; the name takes whatever the window has to spare.
    header->setSectionResizeMode(ChannelRow::name, QHeaderView::Stretch);

    message_->setObjectName(QStringLiteral("channelEditMessage"));
    message_->setWordWrap(true);
    message_->setContentsMargins(4, 4, 4, 4);
    QPalette warning = message_->palette();
    warning.setColor(QPalette::WindowText, Colors::red());
    message_->setPalette(warning);
    message_->hide();

    // A refused text shows its reason under the table, and any accepted edit clears that reason
    // again.
    connect(delegate, &ChannelDelegate::editRefused, this,
            [this](const QModelIndex&, const QString& text) { showMessage(text); });
    connect(delegate, &ChannelDelegate::editAccepted, this, [this] { showMessage({}); });
    // An edit can turn a channel from analog to digital or back, so its note span must follow
    // every data change.
    connect(model_, &QAbstractItemModel::dataChanged, this, &ChannelTable::updateSpans);
    // A reset means the row count changed, and spans are tied to row positions. The cache is
    // emptied together with the spans so that updateSpans sets them again from scratch.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        spanned_.clear();
        clearSpans();
        updateSpans();
        showMessage({});
    });
    updateSpans();
}

// Reads the span the view has actually applied, not the model's state.
bool ChannelTable::showsNote(int row) const {
    return rowSpan(row, ChannelRow::rxSignal) == 1 && columnSpan(row, ChannelRow::rxSignal) == 2;
}

// rowOfSlot gives -1 when no channel has the key; then neither the focus nor the current cell
// moves.
void ChannelTable::showIssue(const QString& slotKey, int column) {
    const int row = model_->rowOfSlot(slotKey);
    if (row < 0) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
    moveTo(model_->index(row, column));
}

// spanned_ remembers, per row, whether the note span is set, and setSpan is called only where this
// differs from the model. For example, row 3 turning digital: the model says true and the cache
// says false, so the cell gets a 1×2 span and the cache becomes true. Back to analog, it gets 1×1
// again.
void ChannelTable::updateSpans() {
    const int rows = model_->rowCount();
    spanned_.resize(static_cast<std::size_t>(rows), false);
    for (int row = 0; row < rows; ++row) {
        const bool note = model_->showsNote(row);
        if (note == spanned_[static_cast<std::size_t>(row)]) {
            continue;
        }
        spanned_[static_cast<std::size_t>(row)] = note;
        setSpan(row, ChannelRow::rxSignal, 1, note ? 2 : 1);
    }
}

// A stop is any cell that is editable or checkable; the scan cell is always checkable, so every
// line has at least one stop.
bool ChannelTable::isStop(const QModelIndex& index) const {
    return index.isValid() &&
           (model_->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

// Each cell is numbered row × columns + column. With no start cell, the walk begins just outside
// the grid at -1 or at the cell count, so its first step lands on the first or the last cell. For
// example, with 9 columns, Tab from (2, 8) starts at 26 and tries 27, which is (3, 0).
QModelIndex ChannelTable::nextStop(const QModelIndex& from, bool next) const {
    const int columns = ChannelRow::columnCount;
    const int cells = model_->rowCount() * columns;
    int at = from.isValid() ? from.row() * columns + from.column() : (next ? -1 : cells);
    for (at += next ? 1 : -1; at >= 0 && at < cells; at += next ? 1 : -1) {
        const QModelIndex index = model_->index(at / columns, at % columns);
        if (isStop(index)) {
            return index;
        }
    }
    return {};
}

void ChannelTable::moveTo(const QModelIndex& index) {
    setCurrentIndex(index);
    scrollTo(index);
}

bool ChannelTable::leave(bool next) {
    // The table's own Tab handling is passed over: the window moves the focus on.
    return QWidget::focusNextPrevChild(next);
}

// Outside an edit, Tab moves to the next stop. Once none is left, or while a cell is open,
// QWidget's own focus chain takes over.
bool ChannelTable::focusNextPrevChild(bool next) {
    if (state() != EditingState) {
        const QModelIndex stop = nextStop(currentIndex(), next);
        if (stop.isValid()) {
            moveTo(stop);
            return true;
        }
    }
    return leave(next);
}

// Other reasons, such as a click or showIssue, keep the current cell as it is.
void ChannelTable::focusInEvent(QFocusEvent* event) {
    // Tabbing in starts at the first cell that can be edited, tabbing back in at the last.
    if (event->reason() == Qt::TabFocusReason) {
        moveTo(nextStop({}, true));
    } else if (event->reason() == Qt::BacktabFocusReason) {
        moveTo(nextStop({}, false));
    }
    QTableView::focusInEvent(event);
}

// Ctrl+Shift+Tab can arrive as Backtab or as Tab with Shift held; leave goes forward only for a
// plain Ctrl+Tab.
void ChannelTable::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        leave(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return opens the current cell; it never reaches the window's default button from here.
        if (state() != EditingState && current.isValid() &&
            (model_->flags(current) & Qt::ItemIsEditable)) {
            QAbstractItemView::edit(current);
        }
        // The key is accepted even when no cell opens, so it does not reach the parent widgets.
        event->accept();
        return;
    }
    // Alt+Down or F4 opens the power list, as they open a combo box.
    if (current.column() == ChannelRow::power && (model_->flags(current) & Qt::ItemIsEditable) &&
        ((key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || key == Qt::Key_F4)) {
        QAbstractItemView::edit(current);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool ChannelTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool space = event && event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    // A mouse release opens the power picker only for the left button inside the cell, whatever
    // trigger the view passed.
    const bool editable = index.isValid() && (model_->flags(index) & Qt::ItemIsEditable);
    if (editable && index.column() == ChannelRow::power) {
        // The picker opens with its list; the key or click that opened it is not passed on.
        bool open = trigger == DoubleClicked || trigger == EditKeyPressed ||
                    trigger == AllEditTriggers || space;
        if (event && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            open = mouse->button() == Qt::LeftButton &&
                   visualRect(index).contains(mouse->position().toPoint());
        }
        // AllEditTriggers with no event makes the base class open the editor whatever triggers are
        // set, and it passes on no key or click.
        return open && QTableView::edit(index, AllEditTriggers, nullptr);
    }
    // A stray Space does not replace a name or a frequency.
    if (editable && trigger == AnyKeyPressed && space && isTextColumn(index.column())) {
        return false;
    }
    // Read before the base call, which changes the state to EditingState.
    const bool wasEditing = state() == EditingState;
    if (!QTableView::edit(index, trigger, event)) {
        return false;
    }
    // Typing replaces the text; F2, Return and a double click open it with the cursor at its
    // end, so that the next key adds to it.
    if (!wasEditing && trigger != AnyKeyPressed) {
        // The new editor has the focus by now. Only a line edit has its selection cleared; other
        // editors stay as opened.
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            field->deselect();
            field->end(false);
        }
    }
    return true;
}

// The property marks an editor that has already closed, so a second close for the same editor is
// ignored.
void ChannelTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The power picker's edit can end twice (its list closing, and the focus it loses then).
    const char* const closed = "channelEditorClosed";
    if (!editor || editor->property(closed).toBool()) {
        return;
    }
    editor->setProperty(closed, true);
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    // The view is given no next or previous hint, so it does not move on its own; once the editor
    // is closed, the Tab walk of focusNextPrevChild picks the next stop.
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous) {
        focusNextPrevChild(next);
    }
}

// An empty text hides the label. A non-empty one raises an accessibility alert so that screen
// readers read it out.
void ChannelTable::showMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        QAccessibleEvent alert(message_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

}  // namespace ferrolink
