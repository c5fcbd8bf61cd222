/*
 * Serves the workspace's channels to the view through ChannelRow. Each call reads WorkspaceModel's
 * channel list anew; only the row count is kept, in rows_. Reads go through data and flags.
 * setData asks ChannelRow::edited for the changed channel and writes it back with setChannel. The
 * workspace's channelsChanged signal then returns here: the model resets when the count has
 * changed, and otherwise repaints every cell and vertical header. locale_ is a default QLocale,
 * used for every text shown and every frequency read.
 */
#include "ui/channel_table_model.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include "ui/colors.hpp"
#include "workspace/channel_row.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

ChannelTableModel::ChannelTableModel(WorkspaceModel& workspace, QObject* parent)
    : QAbstractTableModel(parent),
      workspace_(workspace),
      rows_(static_cast<int>(workspace.channels().size())) {
    connect(&workspace_, &WorkspaceModel::channelsChanged, this,
            &ChannelTableModel::channelsChanged);
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : rows_;
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelRow::columnCount;
}

bool ChannelTableModel::showsNote(int row) const {
    const auto& channels = workspace_.channels();
    return row >= 0 && static_cast<std::size_t>(row) < channels.size() &&
           !ChannelRow::showsSignalling(channels[static_cast<std::size_t>(row)]);
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    const auto& channels = workspace_.channels();
    // Checked against the live channel list, so an index past its end gives an empty QVariant.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= channels.size()) {
        return {};
    }
    const Channel& channel = channels[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // Only the rxSignal cell carries the note; the view spans it over txSignal.
    const bool note = column == ChannelRow::rxSignal && !ChannelRow::showsSignalling(channel);
    switch (role) {
        case Qt::DisplayRole:
            return note ? ChannelRow::digitalNote() : ChannelRow::text(channel, column, locale_);
        case Qt::EditRole:
            if (column == ChannelRow::power) {
                return ChannelRow::powerEntry(channel);
            }
            return ChannelRow::text(channel, column, locale_);
        case Qt::CheckStateRole:
            if (column == ChannelRow::scan) {
                return channel.scan ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::AccessibleTextRole:
            return ChannelRow::cellName(channel, column, locale_);
        case Qt::AccessibleDescriptionRole:
            return ChannelRow::lineName(channel);
        case SlotKeyRole:
            return QString::fromStdString(channel.rcdKey());
        case Qt::ForegroundRole:
            if (ChannelRow::secondary(channel, column)) {
                return Colors::secondary(QGuiApplication::palette());
            }
            return {};
        case Qt::TextAlignmentRole:
            if (column == ChannelRow::id) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case PlaceholderRole:
            // Cells that cannot be edited, such as the id, the mode and a digital channel's
            // signalling cells, show no placeholder.
            return ChannelRow::editable(channel, column) ? ChannelRow::placeholder(column)
                                                         : QString();
        case NoteRole:
            return note;
        default:
            return {};
    }
}

bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const auto& channels = workspace_.channels();
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= channels.size()) {
        return false;
    }
    const auto row = static_cast<std::size_t>(index.row());
    QVariant edit = value;
    // The checkbox sends a Qt::CheckState as an int; it becomes the bool that ChannelRow::edited
    // takes for the scan cell. No other role except EditRole is taken.
    if (role == Qt::CheckStateRole && index.column() == ChannelRow::scan) {
        edit = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    const auto changed = ChannelRow::edited(channels[row], index.column(), edit, locale_);
    // Nothing comes back for a cell that cannot be edited or for an unreadable frequency, and the
    // edit is refused.
    if (!changed) {
        return false;
    }
    // An edit that leaves the channel equal is not written back, yet it still counts as a success.
    if (*changed != channels[row]) {
        workspace_.setChannel(row, *changed);
    }
    return true;
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    const auto& channels = workspace_.channels();
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= channels.size()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    const Channel& channel = channels[static_cast<std::size_t>(index.row())];
    // The scan cell is always checkable and never editable; each other cell is editable as
    // ChannelRow::editable says, and every valid cell is enabled.
    if (index.column() == ChannelRow::scan) {
        flags |= Qt::ItemIsUserCheckable;
    } else if (ChannelRow::editable(channel, index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header names each line after its channel; rows outside the list get nothing.
    if (orientation == Qt::Vertical) {
        const auto& channels = workspace_.channels();
        if (role != Qt::DisplayRole || section < 0 ||
            static_cast<std::size_t>(section) >= channels.size()) {
            return {};
        }
        return ChannelRow::lineName(channels[static_cast<std::size_t>(section)]);
    }
    switch (role) {
        case Qt::DisplayRole:
            return ChannelRow::title(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

bool ChannelTableModel::accepts(const QModelIndex& index, const QString& typed) const {
    const auto& channels = workspace_.channels();
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= channels.size()) {
        return false;
    }
    return ChannelRow::accepts(channels[static_cast<std::size_t>(index.row())], index.column(),
                               typed, locale_);
}

QString ChannelTableModel::refusal(const QModelIndex& index, const QString& typed) const {
    const auto& channels = workspace_.channels();
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= channels.size()) {
        return {};
    }
    return ChannelRow::refusal(channels[static_cast<std::size_t>(index.row())], index.column(),
                               typed, locale_);
}

// A linear search that returns the first channel whose slot key matches, or -1 when none does.
int ChannelTableModel::rowOfSlot(const QString& key) const {
    const auto& channels = workspace_.channels();
    for (std::size_t row = 0; row < channels.size(); ++row) {
        if (QString::fromStdString(channels[row].rcdKey()) == key) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

void ChannelTableModel::channelsChanged() {
    const int rows = static_cast<int>(workspace_.channels().size());
    // A new count needs a reset: the view drops its spans on a reset and sets them again.
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
        return;
    }
    // With the count unchanged, any channel may have changed, so the whole grid repaints; for 16
    // channels and 9 columns that is (0, 0) to (15, 8). With no rows there is no valid range, so
    // nothing is sent.
    if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, ChannelRow::columnCount - 1));
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
}

}  // namespace ferrolink
