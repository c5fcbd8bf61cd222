/*
 * Builds the Cable Check dialog around a CableCheckModel and keeps it in step with that model. The
 * constructor adopts the model as a child, lays out the summary, the list and the buttons, starts
 * the checks and draws once. `render` rebuilds the whole list from the model's report each time
 * the model emits `finished` or Check Again is pressed. `openCableCheck` asks the workspace for a
 * model and opens a window that deletes itself on close, or returns null when the workspace gives
 * none.
 */
#include "ui/cable_check_window.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/colors.hpp"
#include "ui/symbols.hpp"
#include "workspace/cable_check_model.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

CableCheckWindow::CableCheckWindow(CableCheckModel* model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      summary_(new QLabel),
      checks_(new QListWidget),
      copy_(new QPushButton(QStringLiteral("Copy"))),
      again_(new QPushButton(QStringLiteral("Check Again"))) {
    setObjectName(QStringLiteral("cableCheckWindow"));
    setWindowTitle(QStringLiteral("Cable Check: %1").arg(model_->port()));
    // The model is the window's child from here on, so it is deleted with the window; with
    // WA_DeleteOnClose that happens when the window closes.
    model_->setParent(this);

    summary_->setObjectName(QStringLiteral("cableCheckSummary"));
    summary_->setWordWrap(true);
    checks_->setObjectName(QStringLiteral("cableChecks"));
    checks_->setWordWrap(true);
    // Rows are never selected, yet the list still takes keyboard focus, so it can be scrolled and
    // read without the mouse.
    checks_->setSelectionMode(QAbstractItemView::NoSelection);
    checks_->setFocusPolicy(Qt::StrongFocus);
    checks_->setIconSize(QSize(16, 16));
    copy_->setObjectName(QStringLiteral("cableCheckCopy"));
    again_->setObjectName(QStringLiteral("cableCheckAgain"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(copy_, QDialogButtonBox::ActionRole);
    buttons->addButton(again_, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(checks_, 1);
    layout->addWidget(buttons);

    connect(copy_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(model_->text()); });
    // Renders straight after `run` so the state right after starting, such as the buttons disabled
    // while `isChecking`, shows before `finished` arrives.
    connect(again_, &QPushButton::clicked, this, [this] {
        model_->run();
        render();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(model_, &CableCheckModel::finished, this, &CableCheckWindow::render);

    resize(640, 400);
    // Same order as Check Again: the checks start first, then the first render shows their state.
    model_->run();
    render();
}

void CableCheckWindow::render() {
    summary_->setText(model_->summaryLine());
    // Both buttons stay disabled while the model is checking and are enabled again by the render
    // that follows `finished`.
    copy_->setEnabled(!model_->isChecking());
    again_->setEnabled(!model_->isChecking());
    // The list is rebuilt from scratch on every render; `clear` deletes the old items, which
    // belong to the list.
    checks_->clear();
    // The marks are drawn at the screen's pixel ratio so they stay sharp on high-density displays.
    const qreal ratio = devicePixelRatioF();
    for (const doctor::CableCheck& check : model_->report().checks) {
        const bool passed = check.finding == doctor::Finding::passed;
        QString text = QString::fromStdString(check.text);
        // Advice goes on its own line, and only under a failed check; a passed check's advice is
        // never shown.
        if (!passed && !check.advice.empty()) {
            text += QLatin1Char('\n') + QString::fromStdString(check.advice);
        }
        auto* item = new QListWidgetItem(text, checks_);
        item->setIcon(QIcon(symbolPixmap(passed ? Symbol::checkmarkCircle : Symbol::xmarkCircle,
                                         passed ? Colors::green() : Colors::red(), 16, ratio)));
        // Read as a list by a screen reader: the mark's meaning in words, then the texts.
        item->setData(Qt::AccessibleTextRole,
                      (passed ? QStringLiteral("Passed: ") : QStringLiteral("Failed: ")) + text);
    }
}

CableCheckWindow* openCableCheck(const WorkspaceModel& workspace, QWidget* parent) {
    CableCheckModel* model = workspace.makeCableCheck();
    // A null model from the workspace means no window at all, and the caller gets null.
    if (!model) {
        return nullptr;
    }
    auto* window = new CableCheckWindow(model, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace ferrolink
