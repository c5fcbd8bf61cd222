#include "ui/content_view.hpp"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/advanced_section.hpp"
#include "ui/colors.hpp"
#include "ui/main_bar.hpp"
#include "ui/prominent_button.hpp"
#include "ui/result_panel.hpp"
#include "ui/working_indicator.hpp"
#include "workspace/content_state.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

namespace {

constexpr int margin = 20;
constexpr int spacing = 14;
/// The window height that shows a good part of the channel table.
constexpr int expandedHeight = 760;

/// "Ferrolink v2.6.0" over the subtitle on the left, the version mark on the right.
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
    : QWidget(parent), workspace_(std::make_unique<WorkspaceModel>(std::move(environment))) {
    setObjectName(QStringLiteral("contentView"));
    setFocusPolicy(Qt::StrongFocus);

    mainBar_ = new MainBar(*workspace_);
    advanced_ = new AdvancedSection(*workspace_);
    refreshConnection_ = new QPushButton(QStringLiteral("Refresh Connection"));
    refreshConnection_->setObjectName(QStringLiteral("refreshConnectionButton"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    column->addWidget(makeHeader(workspace_->version()));
    column->addWidget(mainBar_);
    column->addWidget(advanced_);
    column->addWidget(refreshConnection_, 0, Qt::AlignLeft);
    column->addStretch(1);

    // Overlays, outside the layout.
    indicator_ = new WorkingIndicator(this);
    indicator_->hide();
    resultPanel_ = new ResultPanel(this);

    connect(refreshConnection_, &QPushButton::clicked, this,
            [this] { workspace_->refreshConnection(); });
    connect(resultPanel_, &ResultPanel::acknowledged, this, &ContentView::acknowledgeResult);
    connect(advanced_, &AdvancedSection::expandedChanged, this, [this, column](bool expanded) {
        // Open, the section takes the spare height for its table; closed, the space stays below.
        column->setStretchFactor(advanced_, expanded ? 1 : 0);
        column->setStretch(column->count() - 1, expanded ? 0 : 1);
        updateGeometry();
        fitWindowToSection(expanded);
    });
    connect(workspace_.get(), &WorkspaceModel::changed, this, &ContentView::render);
    connect(workspace_.get(), &WorkspaceModel::progressChanged, this, [this] {
        indicator_->setProgress(workspace_->progressDone(), workspace_->progressTotal());
    });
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
    mainBar_->render();
    advanced_->render();
    const WorkspaceModel& ws = *workspace_;
    refreshConnection_->setEnabled(!ws.isLiveReading() && !ws.isProgramming() &&
                                   !ws.isRefreshingConnection());
    renderOverlays();
    renderNotice();
}

void ContentView::renderOverlays() {
    const WorkspaceModel& ws = *workspace_;
    if (const auto activity = activityLabel(ws)) {
        indicator_->setActivity(*activity);
        indicator_->setProgress(ws.progressDone(), ws.progressTotal());
        indicator_->raise();
        indicator_->show();
    } else {
        indicator_->hide();
    }

    if (ws.showingReadFailure()) {
        if (resultPanel_->isHidden() || resultPanel_->kind() != ResultPanel::Kind::readFailure ||
            resultPanel_->message() != ws.readFailureMessage()) {
            resultPanel_->present(ResultPanel::Kind::readFailure, ws.readFailureMessage());
        }
    } else if (ws.showingProgramComplete()) {
        if (resultPanel_->isHidden() ||
            resultPanel_->kind() != ResultPanel::Kind::programComplete ||
            resultPanel_->message() != ws.programCompleteMessage()) {
            resultPanel_->present(ResultPanel::Kind::programComplete, ws.programCompleteMessage());
        }
    } else if (!resultPanel_->isHidden()) {
        resultPanel_->hide();
        setFocus();
    }
}

void ContentView::renderNotice() {
    const WorkspaceModel& ws = *workspace_;
    if (!ws.showingNotice()) {
        if (notice_ && notice_->isVisible()) {
            notice_->close();
        }
        return;
    }
    if (!notice_) {
        notice_ =
            new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this);
        notice_->setObjectName(QStringLiteral("notice"));
        connect(notice_, &QMessageBox::finished, this, [this] {
            if (workspace_->showingNotice()) {
                workspace_->setShowingNotice(false);
            }
        });
    }
    const QString title = ws.noticeTitle();
    const QString message = ws.noticeMessage();
    if (notice_->text() != title || notice_->informativeText() != message) {
        notice_->setWindowTitle(title);
        notice_->setText(title);
        notice_->setInformativeText(message);
        notice_->setAccessibleName(title);
        notice_->setAccessibleDescription(message);
    }
    if (!notice_->isVisible()) {
        notice_->open();
    }
}

void ContentView::acknowledgeResult() {
    if (workspace_->showingReadFailure()) {
        workspace_->setShowingReadFailure(false);
    } else {
        workspace_->acknowledgeProgramComplete();
    }
}

void ContentView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (resultPanel_->isVisible()) {
        resultPanel_->okButton().click();
    } else if (canRead(*workspace_)) {
        mainBar_->readButton().click();
    } else if (canAdvance(*workspace_)) {
        mainBar_->programButton().click();
    } else {
        QWidget::keyPressEvent(event);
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
