#include "ui/channel_table.hpp"

#include <QHeaderView>

#include "ui/channel_delegate.hpp"
#include "ui/channel_row.hpp"
#include "ui/channel_table_model.hpp"
#include "ui/colors.hpp"

namespace ferrolink {

namespace {

constexpr int lineHeight = 30;

}  // namespace

ChannelTable::ChannelTable(WorkspaceModel& workspace, QWidget* parent)
    : QTableView(parent), model_(new ChannelTableModel(workspace, this)) {
    setModel(model_);
    setItemDelegate(new ChannelDelegate(this));
    setAccessibleName(QStringLiteral("Channels"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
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
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Small semibold titles over a divider, as tight as the narrowest column needs.
    QFont small = header->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    small.setWeight(QFont::DemiBold);
    header->setFont(small);
    const QColor title = Colors::secondary(palette());
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: transparent; border: none;"
                       " border-bottom: 1px solid palette(mid); padding: 3px 2px; color: %1; }")
            .arg(title.name(QColor::HexArgb)));
    for (int column = 0; column < ChannelRow::columnCount; ++column) {
        header->resizeSection(column, ChannelRow::width(column));
    }

    connect(model_, &QAbstractItemModel::dataChanged, this, &ChannelTable::updateSpans);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        spanned_.clear();
        clearSpans();
        updateSpans();
    });
    updateSpans();
}

bool ChannelTable::showsNote(int row) const {
    return rowSpan(row, ChannelRow::rxSignal) == 1 && columnSpan(row, ChannelRow::rxSignal) == 2;
}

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

}  // namespace ferrolink
