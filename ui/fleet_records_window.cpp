/*
 * Builds the Fleet Records dialog. It takes over a FleetRecordsModel as its child and puts a
 * FleetRecordsFilter proxy between the model and the table, which starts sorted by serial.
 * render() refreshes everything outside the table: the summary, Refresh's enabled state, the
 * damaged-files list and Save Radio Sheet's state. It runs on construction, after Refresh, on the
 * model's loaded signal and on each selection change. Save Radio Sheet hands the current row's
 * report path to the action given at construction, which openFleetRecords wires to the workspace.
 */
#include "ui/fleet_records_window.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ui/colors.hpp"
#include "workspace/fleet_records_model.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

namespace {

/// Draws "not verified" in orange and bold, so the radios still to verify stand out.
class VerificationDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the verified column uses this delegate; cells whose emphasis role is true get darker
    // orange, demi-bold text.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(FleetRecordsModel::emphasisRole).toBool()) {
            option->palette.setColor(QPalette::Text, Colors::orange().darker(140));
            option->font.setWeight(QFont::DemiBold);
        }
    }
};

}  // namespace

FleetRecordsWindow::FleetRecordsWindow(FleetRecordsModel* model, QWidget* parent,
                                       SaveRadioSheet saveRadioSheet)
    : QDialog(parent),
      model_(model),
      filter_(new FleetRecordsFilter(this)),
      summary_(new QLabel),
      notVerifiedOnly_(new QCheckBox(QStringLiteral("Not verified only"))),
      refresh_(new QPushButton(QStringLiteral("Refresh"))),
      saveRadioSheet_(new QPushButton(QStringLiteral("Save Radio Sheet\u2026"))),
      saveRadioSheetAction_(std::move(saveRadioSheet)),
      table_(new QTableView),
      damagedTitle_(new QLabel(QStringLiteral("Damaged files"))),
      damaged_(new QPlainTextEdit) {
    setObjectName(QStringLiteral("fleetRecordsWindow"));
    setWindowTitle(QStringLiteral("Fleet Records"));
    // The model becomes the dialog's child, so it is deleted with the dialog.
    model_->setParent(this);
    filter_->setSourceModel(model_);

    summary_->setObjectName(QStringLiteral("fleetSummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notVerifiedOnly_->setObjectName(QStringLiteral("notVerifiedOnly"));

    table_->setObjectName(QStringLiteral("fleetTable"));
    // The table shows its focus as a frame, with no row chosen yet as with one.
    table_->setStyleSheet(
        QStringLiteral("QTableView#fleetTable { border: 2px solid transparent; }"
                       " QTableView#fleetTable:focus {"
                       " border-color: palette(highlight); }"));
    table_->setModel(filter_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(FleetRecordsModel::serial, Qt::AscendingOrder);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // The row height is the font height plus 8 pixels, for example 24 for a 16-pixel font.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table_->setItemDelegateForColumn(FleetRecordsModel::verified, new VerificationDelegate(table_));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    QFont bold = damagedTitle_->font();
    bold.setWeight(QFont::DemiBold);
    damagedTitle_->setFont(bold);
    damaged_->setObjectName(QStringLiteral("damagedFiles"));
    damaged_->setReadOnly(true);
    damaged_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The damaged-files box is capped at six lines' height.
    damaged_->setMaximumHeight(6 * fontMetrics().lineSpacing());

    auto* top = new QHBoxLayout;
    top->addWidget(summary_, 1);
    top->addWidget(notVerifiedOnly_);
    top->addWidget(refresh_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    saveRadioSheet_->setObjectName(QStringLiteral("saveRadioSheet"));
    // The button is hidden when no action was given, though render still enables or disables it.
    saveRadioSheet_->setVisible(static_cast<bool>(saveRadioSheetAction_));
    buttons->addButton(saveRadioSheet_, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addWidget(damagedTitle_);
    layout->addWidget(damaged_);
    layout->addWidget(buttons);

    // Toggling the check box changes only the proxy's filter; the model is not reread.
    connect(notVerifiedOnly_, &QCheckBox::toggled, filter_,
            &FleetRecordsFilter::setOnlyNotVerified);
    // Refresh rereads the folder, then renders straight away.
    connect(refresh_, &QPushButton::clicked, this, [this] {
        model_->refresh();
        render();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(model_, &FleetRecordsModel::loaded, this, &FleetRecordsWindow::render);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FleetRecordsWindow::render);
    connect(saveRadioSheet_, &QPushButton::clicked, this, [this] {
        // The report is looked up again at click time; an empty path, meaning no current row or no
        // report for it, does nothing.
        const std::filesystem::path report = chosenReport();
        if (!report.empty() && saveRadioSheetAction_) {
            saveRadioSheetAction_(report);
        }
    });

    resize(960, 560);
    model_->refresh();
    render();
}

void FleetRecordsWindow::render() {
    summary_->setText(model_->summaryLine());
    refresh_->setEnabled(model_->canRefresh());
    // The title and box show only when there is at least one problem, each problem on its own
    // line.
    const QStringList problems = model_->problems();
    damaged_->setPlainText(problems.join(QLatin1Char('\n')));
    damagedTitle_->setVisible(!problems.isEmpty());
    damaged_->setVisible(!problems.isEmpty());
    // Save Radio Sheet is enabled only while the current row yields a non-empty report path.
    saveRadioSheet_->setEnabled(!chosenReport().empty());
}

std::filesystem::path FleetRecordsWindow::chosenReport() const {
    // Uses the current index rather than the selection, and maps it from the sorted, filtered view
    // back to the model's row before asking for the report.
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid()) {
        return {};
    }
    return model_->reportPath(filter_->mapToSource(current).row());
}

FleetRecordsWindow* openFleetRecords(WorkspaceModel& workspace, QWidget* parent) {
    // The save action captures the workspace by reference, so the workspace must outlive the
    // window.
    auto* window = new FleetRecordsWindow(
        workspace.makeFleetRecords(), parent,
        [&workspace](const std::filesystem::path& report) { workspace.saveRadioSheet(report); });
    // The window deletes itself, with its model, when closed; the returned pointer must not be
    // used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace ferrolink
