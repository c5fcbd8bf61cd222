#include "ui/plan_issues_list.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/channel_table.hpp"

namespace ferrolink {

namespace {

constexpr QSize listSize{460, 320};

}  // namespace

PlanIssuesList::PlanIssuesList(const QStringList& issues, ChannelTable& table, QWidget* parent)
    : QDialog(parent), table_(table), list_(new QListWidget) {
    setWindowTitle(QStringLiteral("Plan issues"));
    list_->setObjectName(QStringLiteral("planIssuesList"));
    list_->setAccessibleName(QStringLiteral("Plan issues"));
    list_->setMinimumSize(listSize);
    list_->setUniformItemSizes(true);
    list_->addItems(issues);
    if (issues.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("Plan valid"));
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

PlanIssuesList* PlanIssuesList::open(const QStringList& issues, ChannelTable& table,
                                     QWidget* parent) {
    auto* dialog = new PlanIssuesList(issues, table, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    dialog->activateWindow();
    return dialog;
}

void PlanIssuesList::choose(QListWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsSelectable)) {
        return;
    }
    const QString issue = item->text();
    accept();
    table_.window()->activateWindow();
    table_.showIssue(issue);
}

}  // namespace ferrolink
