#pragma once

#include <QAbstractTableModel>
#include <QLocale>

namespace ferrolink {

class WorkspaceModel;

/// The workspace's channels as a table of ChannelRow lines. A finished edit goes straight into
/// the workspace; every change of the workspace's channels is shown at once. Each line is named
/// after its channel and each cell after its column, for screen readers.
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        /// What an empty text cell shows in grey.
        PlaceholderRole = Qt::UserRole + 1,
        /// True for the cell of a digital channel that carries the note across both
        /// signalling cells.
        NoteRole,
        /// The slot key of the line's channel, "D1" to "A16", shown beside the id.
        SlotKeyRole,
    };

    explicit ChannelTableModel(WorkspaceModel& workspace, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Whether line `row` shows the digital note instead of the signalling fields.
    bool showsNote(int row) const;

    /// Whether `typed` can be taken into the cell at `index`: false only for a frequency that is
    /// not a number.
    bool accepts(const QModelIndex& index, const QString& typed) const;
    /// Why `typed` was not taken into the cell at `index`.
    QString refusal(const QModelIndex& index, const QString& typed) const;

    /// The line of the channel with slot key `key` ("A4"), or -1.
    int rowOfSlot(const QString& key) const;

private:
    void channelsChanged();

    WorkspaceModel& workspace_;
    QLocale locale_;
    int rows_ = 0;
};

}  // namespace ferrolink
