#pragma once

#include <QTableView>
#include <vector>

namespace ferrolink {

class ChannelTableModel;
class WorkspaceModel;

/// The channel table of the advanced section: one ChannelRow line per channel under a header of
/// small semibold column titles, the columns at their fixed widths, and a digital channel's note
/// spanning both signalling cells. Clicking a field starts editing it.
class ChannelTable : public QTableView {
    Q_OBJECT
public:
    explicit ChannelTable(WorkspaceModel& workspace, QWidget* parent = nullptr);

    ChannelTableModel& channelModel() const { return *model_; }

    /// Whether line `row` shows the digital note across its two signalling cells.
    bool showsNote(int row) const;

private:
    void updateSpans();

    ChannelTableModel* model_;
    std::vector<bool> spanned_;
};

}  // namespace ferrolink
