#include "ui/backup_chooser.hpp"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/content_view.hpp"
#include "workspace/restore_choices_model.hpp"
#include "workspace/restore_texts.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

BackupChooser::BackupChooser(RestoreChoicesModel* model, Choose choose, QWidget* parent)
    : QDialog(parent),
      model_(model),
      choose_(std::move(choose)),
      summary_(new QLabel),
      table_(new QTableView),
      restore_(new QPushButton(RestoreTexts::chooseButton())) {
    setObjectName(QStringLiteral("backupChooser"));
    setWindowTitle(RestoreTexts::questionTitle());
    model_->setParent(this);

    summary_->setObjectName(QStringLiteral("backupSummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_->setObjectName(QStringLiteral("backupTable"));
    // The table shows its focus as a frame, with no row chosen yet as with one.
    table_->setStyleSheet(
        QStringLiteral("QTableView#backupTable { border: 2px solid transparent; }"
                       " QTableView#backupTable:focus { border-color: palette(highlight); }"));
    table_->setModel(model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* hint = new QLabel(RestoreTexts::chooserHint());
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    restore_->setObjectName(QStringLiteral("restoreChosenBackup"));
    buttons->addButton(restore_, QDialogButtonBox::AcceptRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(restore_, &QPushButton::clicked, this, &BackupChooser::choose);
    connect(table_, &QTableView::activated, this, &BackupChooser::choose);
    connect(model_, &RestoreChoicesModel::loaded, this, [this] {
        // The newest backup is chosen to begin with: the keys move from there.
        if (model_->rowCount() > 0) {
            table_->selectRow(0);
        }
        render();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BackupChooser::render);

    // Return on a row goes to the question, whose own default is "Cancel".
    restore_->setDefault(true);
    resize(880, 420);
    table_->setFocus();
    model_->refresh();
    render();
}

std::filesystem::path BackupChooser::chosenBackup() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::filesystem::path() : model_->backupPath(rows.front().row());
}

void BackupChooser::render() {
    summary_->setText(model_->summaryLine());
    restore_->setEnabled(!chosenBackup().empty());
}

void BackupChooser::choose() {
    const std::filesystem::path backup = chosenBackup();
    // Return on a row both activates it and may reach the default button: one choice only.
    if (backup.empty() || !isVisible()) {
        return;
    }
    accept();
    // The question follows once the chooser has gone.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [choose = choose_, backup] { choose(backup); });
}

BackupChooser* openBackupChooser(ContentView& view) {
    RestoreChoicesModel* model = view.workspace().makeRestoreChoices();
    if (!model) {
        return nullptr;
    }
    QPointer<ContentView> target(&view);
    auto* chooser = new BackupChooser(
        model,
        [target](const std::filesystem::path& backup) {
            if (target) {
                target->restoreFrom(backup);
            }
        },
        view.window());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // Closed without a choice, the keys come back to the window, also where no window manager
    // gives them back; a choice goes on to the question, which does the same.
    QObject::connect(chooser, &QDialog::rejected, chooser, [target] {
        if (target) {
            target->window()->activateWindow();
        }
    });
    chooser->open();
    return chooser;
}

}  // namespace ferrolink
