#include "ui/content_view.hpp"

#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/advanced_section.hpp"
#include "ui/cable_check_window.hpp"
#include "ui/colors.hpp"
#include "ui/key_quiet_period.hpp"
#include "ui/main_bar.hpp"
#include "ui/prominent_button.hpp"
#include "ui/question_box.hpp"
#include "ui/result_panel.hpp"
#include "ui/window_actions.hpp"
#include "ui/working_indicator.hpp"
#include "workspace/content_state.hpp"
#include "workspace/restore_rules.hpp"
#include "workspace/restore_texts.hpp"
#include "workspace/workspace_model.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

constexpr int margin = 20;
constexpr int spacing = 14;
/// The window height that shows a good part of the channel table.
constexpr int expandedHeight = 760;

/// "Ferrolink v" and the version over the subtitle on the left, the version mark on the right.
QWidget* makeHeader(const QString& version) {
    auto* header = new QWidget;
    auto* title = new QLabel(QStringLiteral("Ferrolink v") + version);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    auto* subtitle = new QLabel(QStringLiteral("Real ZP5K ⇄ ZP5Ki RCD translation"));
    auto* mark = new QLabel(QStringLiteral("HALVERSTONE v") + version);
    mark->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (QLabel* secondary : {subtitle, mark}) {
        QPalette palette = secondary->palette();
        palette.setColor(QPalette::WindowText, Colors::secondary(palette));
        secondary->setPalette(palette);
    }

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titles);
    layout->addStretch();
    layout->addWidget(mark, 0, Qt::AlignTop);
    return header;
}

}  // namespace

ContentView::ContentView(WorkspaceEnvironment environment, QWidget* parent)
    : QWidget(parent),
      workspace_(std::make_unique<WorkspaceModel>(std::move(environment))),
      actions_(new WindowActions(*this)),
      keyQuiet_(new KeyQuietPeriod(this)),
      confirmRadio_([this](const RadioQuestion& question) {
          return askGoAhead(window(), question.title, question.message, question.goAhead);
      }) {
    setObjectName(QStringLiteral("contentView"));
    // The content is no Tab stop: the focus is always on a control that shows it.
    setFocusPolicy(Qt::NoFocus);
    actions_->render(workspace_->values());

    mainBar_ = new MainBar(*workspace_, *actions_);
    advanced_ = new AdvancedSection(*workspace_, *actions_);
    refreshConnection_ = new QPushButton;
    refreshConnection_->setObjectName(QStringLiteral("refreshConnectionButton"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    column->addWidget(makeHeader(WorkspaceModel::version()));
    column->addWidget(mainBar_);
    column->addWidget(advanced_);
    column->addWidget(refreshConnection_, 0, Qt::AlignLeft);
    column->addStretch(1);

    // Overlays, outside the layout.
    indicator_ = new WorkingIndicator(this);
    indicator_->hide();
    resultPanel_ = new ResultPanel(this);

    WindowActions::bind(*refreshConnection_, actions_->action(Command::refreshConnection));
    connect(resultPanel_, &ResultPanel::cableCheckRequested, this,
            [this] { openCableCheck(*workspace_, window()); });
    connect(resultPanel_, &ResultPanel::acknowledged, this,
            [this] { workspace_->acknowledgeResult(); });
    connect(advanced_, &AdvancedSection::expandedChanged, this, [this, column](bool expanded) {
        // Open, the section takes the spare height for its table; closed, the space stays below.
        column->setStretchFactor(advanced_, expanded ? 1 : 0);
        column->setStretch(column->count() - 1, expanded ? 0 : 1);
        updateGeometry();
        fitWindowToSection(expanded);
    });
    connect(workspace_.get(), &WorkspaceModel::changed, this, &ContentView::render);
    connect(workspace_.get(), &WorkspaceModel::progressChanged, this, &ContentView::renderProgress);
    connect(workspace_.get(), &WorkspaceModel::operationFinished, this,
            &ContentView::operationFinished);
    render();
}

ContentView::~ContentView() {
    // The notice, the table and the controls refer to the workspace; they go first, and nothing
    // the workspace says while it winds down reaches them.
    workspace_->disconnect(this);
    delete notice_;
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        delete child;
    }
}

bool ContentView::advancedExpanded() const {
    return advanced_->isExpanded();
}

void ContentView::setAdvancedExpanded(bool expanded) {
    advanced_->setExpanded(expanded);
}

QMessageBox* ContentView::notice() const {
    return notice_ && notice_->isVisible() ? notice_.data() : nullptr;
}

QSize ContentView::sizeHint() const {
    return idealSize.expandedTo(layout()->sizeHint());
}

QSize ContentView::minimumSizeHint() const {
    return minimumContentSize.expandedTo(layout()->minimumSize());
}

void ContentView::render() {
    actions_->render(workspace_->values());
    mainBar_->render();
    advanced_->render();
    renderOverlays();
    renderNotice();
    settleFocus();
}

void ContentView::renderProgress() {
    const WorkspaceValues& values = workspace_->values();
    indicator_->setProgress(values.progressDone, values.progressTotal);
}

void ContentView::renderOverlays() {
    const WorkspaceValues& values = workspace_->values();
    if (const auto activity = activityLabel(values)) {
        indicator_->setActivity(*activity);
        renderProgress();
        indicator_->raise();
        indicator_->show();
    } else {
        indicator_->hide();
    }

    // While the result panel shows, it is all that can be used: the controls beneath are
    // disabled for the keyboard, the mouse and the accessibility interface alike.
    const auto panel = ferrolink::resultPanel(values);
    const bool covered = panel.has_value();
    mainBar_->setEnabled(!covered);
    advanced_->setEnabled(!covered);
    if (panel) {
        resultPanel_->present(*panel);
    } else if (!resultPanel_->isHidden()) {
        resultPanel_->hide();
        keyQuiet_->start();
        focusOwed_ = true;
    }
    if (covered != covered_) {
        covered_ = covered;
        emit coveredChanged(covered);
    }
}

void ContentView::renderNotice() {
    const WorkspaceValues& values = workspace_->values();
    if (!values.showingNotice) {
        if (notice_ && notice_->isVisible()) {
            notice_->close();
        }
        return;
    }
    if (!notice_) {
        notice_ =
            new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this);
        notice_->setObjectName(QStringLiteral("notice"));
        noticeCableCheck_ =
            notice_->addButton(WorkspaceTexts::cableCheckOffer(), QMessageBox::ActionRole);
        noticeCableCheck_->setObjectName(QStringLiteral("noticeCableCheck"));
        noticeRestore_ = notice_->addButton(RestoreTexts::noticeButton(), QMessageBox::ActionRole);
        noticeRestore_->setObjectName(QStringLiteral("noticeRestore"));
        notice_->setDefaultButton(QMessageBox::Ok);
        // Escape closes a notice as its OK does: it offers nothing more.
        notice_->setEscapeButton(QMessageBox::Ok);
        connect(notice_, &QMessageBox::finished, this, [this] {
            const bool cableCheck = notice_->clickedButton() == noticeCableCheck_;
            const std::filesystem::path restore = notice_->clickedButton() == noticeRestore_
                                                      ? restoreOffered(workspace_->values())
                                                      : std::filesystem::path();
            workspace_->setShowingNotice(false);
            // The keys come back to the window, also where no window manager gives them back.
            window()->activateWindow();
            settleFocus();
            if (cableCheck) {
                openCableCheck(*workspace_, window());
            }
            if (!restore.empty()) {
                restoreFrom(restore);
            }
        });
    }
    // Offered with a failure that is the cable's own: it could not be opened or configured.
    noticeCableCheck_->setVisible(values.failureOffersCableCheck);
    // Offered with a write that stopped part-way: straight to the question for its backup.
    noticeRestore_->setVisible(!restoreOffered(values).empty());
    notice_->setIcon(values.noticeIsFailure ? QMessageBox::Warning : QMessageBox::Information);
    const QString& title = values.noticeTitle;
    const QString& message = values.noticeMessage;
    if (notice_->text() != title || notice_->informativeText() != message) {
        notice_->setWindowTitle(title);
        notice_->setText(title);
        notice_->setInformativeText(message);
        notice_->setAccessibleName(title);
        notice_->setAccessibleDescription(message);
    }
    if (!notice_->isVisible()) {
        notice_->open();
        // A notice shown again starts on its OK, not on the button pressed the time before.
        notice_->button(QMessageBox::Ok)->setFocus(Qt::OtherFocusReason);
    }
}

void ContentView::run(Command command) {
    if (!commandState(workspace_->values(), command).enabled) {
        return;
    }
    if (const auto question = radioQuestion(workspace_->values(), command)) {
        if (!confirmed(*question, command)) {
            return;
        }
    }
    WindowActions::perform(*this, command);
    focusAfterStart();
}

void ContentView::restoreFrom(const std::filesystem::path& backup) {
    if (!commandState(workspace_->values(), Command::restoreBackup).enabled) {
        return;
    }
    const auto request = workspace_->prepareRestore(backup);
    if (!request) {
        return;
    }
    if (!confirmed(request->question, Command::restoreBackup)) {
        return;
    }
    workspace_->restoreBackup(workspace_->values().autoPort, *request);
    focusAfterStart();
}

bool ContentView::confirmed(const RadioQuestion& question, Command command) {
    const bool goAhead = confirmRadio_(question);
    // Back from the question, the keys come to the window again.
    window()->activateWindow();
    return goAhead && commandState(workspace_->values(), command).enabled;
}

void ContentView::focusAfterStart() {
    if (busy(workspace_->values())) {
        // The pressed button is disabled now: the focus goes where it stays visible.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        advanced_->toggle().setFocus(Qt::OtherFocusReason);
    }
    settleFocus();
}

void ContentView::operationFinished() {
    focusOwed_ = true;
    settleFocus();
}

void ContentView::settleFocus() {
    if (!focusOwed_ || resultPanel_->isVisible() || notice()) {
        return;
    }
    focusOwed_ = false;
    focusNextStep();
}

void ContentView::focusNextStep() {
    QWidget* next = &mainBar_->radioTypePicker();
    switch (nextStep(workspace_->values())) {
        case NextStep::program:
            next = &mainBar_->programButton();
            break;
        case NextStep::verify:
            next = advanced_->isExpanded() ? static_cast<QWidget*>(&advanced_->verifyButton())
                                           : &advanced_->toggle();
            break;
        case NextStep::radioType:
            break;
    }
    if (!next->isEnabled() || !next->isVisible()) {
        next = &advanced_->toggle();
    }
    // A focus the window moves itself is shown as one moved by the keyboard, and the keys come
    // to the window again after a dialog over it.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    next->setFocus(Qt::OtherFocusReason);
    if (!window()->isActiveWindow()) {
        window()->activateWindow();
    }
}

namespace {

/// What has the keyboard focus inside `view`, for the rule of the Return key.
FocusedControl focusedControl(const QWidget* view) {
    const QWidget* focus = view->focusWidget();
    if (!focus || focus == view || !view->isAncestorOf(focus)) {
        return FocusedControl::none;
    }
    if (qobject_cast<const QPushButton*>(focus) || qobject_cast<const QToolButton*>(focus)) {
        return FocusedControl::button;
    }
    if (qobject_cast<const QCheckBox*>(focus)) {
        return FocusedControl::none;
    }
    return FocusedControl::otherControl;
}

}  // namespace

void ContentView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    returnPressed();
}

void ContentView::returnPressed() {
    switch (returnAction(workspace_->values(), focusedControl(this))) {
        case ReturnAction::pressFocusedButton:
            if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
                button->click();
            }
            return;
        case ReturnAction::read:
            run(Command::readRadio);
            return;
        case ReturnAction::program:
            run(Command::program);
            return;
        case ReturnAction::nothing:
            return;
    }
}

void ContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    indicator_->move((width() - indicator_->width()) / 2, (height() - indicator_->height()) / 2);
}

void ContentView::fitWindowToSection(bool expanded) {
    QWidget* top = window();
    if (top == this || !top->isVisible()) {
        return;
    }
    if (expanded) {
        const QScreen* screen = top->screen();
        const int room = screen ? screen->availableGeometry().height() - 60 : expandedHeight;
        const int wanted = std::min(expandedHeight, room);
        if (top->height() < wanted) {
            heightBeforeExpanding_ = top->height();
            top->resize(top->width(), wanted);
            heightWhenExpanded_ = top->height();
        }
    } else if (heightBeforeExpanding_ > 0 && top->height() == heightWhenExpanded_) {
        top->resize(top->width(), heightBeforeExpanding_);
        heightBeforeExpanding_ = 0;
    }
}

}  // namespace ferrolink
