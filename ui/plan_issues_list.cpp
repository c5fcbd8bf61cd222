/*
 * Fills a list dialog from a PlanSummary and sends the chosen issue's cell to the channel table.
 * The constructor pairs each issue text with the cell at the same index of summary.cells through
 * two item data roles. open() shows it window-modal and self-deleting, and choose() closes it
 * before moving the table.
 */
#include "ui/plan_issues_list.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/channel_table.hpp"

namespace ferrolink {

namespace {

constexpr QSize listSize{460, 320};
/// Item data roles: the issue's slot key and column.
constexpr int slotRole = Qt::UserRole + 1;
// Above Qt::UserRole, so these do not collide with the roles the list widget itself uses.
constexpr int columnRole = Qt::UserRole + 2;

}  // namespace

PlanIssuesList::PlanIssuesList(const PlanSummary& summary, ChannelTable& table, QWidget* parent)
    : QDialog(parent), table_(table), list_(new QListWidget) {
    setWindowTitle(QStringLiteral("Plan issues"));
    list_->setObjectName(QStringLiteral("planIssuesList"));
    list_->setAccessibleName(QStringLiteral("Plan issues"));
    list_->setMinimumSize(listSize);
    list_->setUniformItemSizes(true);
    const QStringList& issues = summary.issues;
    for (qsizetype i = 0; i < issues.size(); ++i) {
        auto* item = new QListWidgetItem(issues[i]);
        // An issue past the end of summary.cells gets no roles; choosing it passes an empty slot
        // key and column 0.
        if (static_cast<std::size_t>(i) < summary.cells.size()) {
            item->setData(slotRole, summary.cells[static_cast<std::size_t>(i)].slotKey);
            item->setData(columnRole, summary.cells[static_cast<std::size_t>(i)].column);
        }
        list_->addItem(item);
    }
    if (issues.isEmpty()) {
        auto* none = new QListWidgetItem(summary.text);
        // The placeholder row is enabled but not selectable, and choose() checks that flag, so
        // activating it does nothing.
        none->setFlags(Qt::ItemIsEnabled);
        list_->addItem(none);
    }
    list_->setCurrentRow(0);

    auto* heading =
        new QLabel(issues.isEmpty() ? QStringLiteral("The plan has no issues.")
                                    : QStringLiteral("Choose an issue to go to its channel."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Return chooses the issue in the list, not the Close button.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, &PlanIssuesList::choose);

    auto* column = new QVBoxLayout(this);
    column->addWidget(heading);
    column->addWidget(list_, 1);
    column->addWidget(buttons);
    list_->setFocus();
}

PlanIssuesList* PlanIssuesList::open(const PlanSummary& summary, ChannelTable& table,
                                     QWidget* parent) {
    auto* dialog = new PlanIssuesList(summary, table, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qualified because the static open hides QDialog::open.
    dialog->QDialog::open();
    dialog->activateWindow();
    return dialog;
}

void PlanIssuesList::choose(QListWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsSelectable)) {
        return;
    }
    const QString slotKey = item->data(slotRole).toString();
    const int column = item->data(columnRole).toInt();
    // The table's window is activated and the cell shown only after the dialog has closed, so
    // focus lands on the window rather than the dialog; slotKey and column are read before that.
    accept();
    table_.window()->activateWindow();
    table_.showIssue(slotKey, column);
}

}  // namespace ferrolink
