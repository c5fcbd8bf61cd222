/*
 * Builds and refreshes the collapsible advanced card. The constructor places a toggle header above
 * a hidden body. The body holds a status row (plan summary, plan origin and the verify button), a
 * row of buttons bound to window actions with a More menu, the channel table and the table's
 * message line. Toggling the header shows or hides the body, changes the bottom margin, redraws
 * the header icon and emits expandedChanged. render reads the workspace values on each call and
 * updates the summary, the origin label and which parts may be used.
 */
#include "ui/advanced_section.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/channel_table.hpp"
#include "ui/colors.hpp"
#include "ui/plan_issues_list.hpp"
#include "ui/symbols.hpp"
#include "ui/window_actions.hpp"
#include "workspace/content_state.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

namespace {

constexpr int symbolSize = 16;
constexpr int tableMinimumRows = 4;

/// The header's picture: a disclosure chevron, then the sliders.
QIcon toggleIcon(bool expanded, const QColor& color, qreal ratio) {
    // The pixmap is 2*18+4 = 40 by 18 logical pixels, the icon size set on the toggle. It is
    // allocated at ratio times that size so it stays sharp on dense screens. The chevron sits in
    // the left 18 by 18 square, and the sliders symbol starts at x = 22.
    const int height = 18;
    QPixmap pixmap(QSize(2 * height + 4, height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(height / 2.0, height / 2.0);
    if (expanded) {
        // Around the centre (9, 9), the open chevron runs through (5, 7), (9, 11.5) and (13, 7)
        // and points down; the closed one runs through (7, 5), (11.5, 9) and (7, 13) and points
        // right.
        p.drawPolyline(QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2.5), c + QPointF(4, -2)});
    } else {
        p.drawPolyline(QPolygonF{c + QPointF(-2, -4), c + QPointF(2.5, 0), c + QPointF(-2, 4)});
    }
    p.drawPixmap(QPointF(height + 4, 0), symbolPixmap(Symbol::sliders, color, height, ratio));
    return QIcon(pixmap);
}

}  // namespace

AdvancedSection::AdvancedSection(WorkspaceModel& workspace, WindowActions& actions, QWidget* parent)
    : Card(Card::Fill::faint, parent),
      workspace_(workspace),
      toggle_(new QToolButton),
      body_(new QWidget),
      summarySymbol_(new SymbolLabel(Symbol::warningTriangle, Colors::orange(), symbolSize)),
      summary_(new QPushButton),
      originSymbol_(
          new SymbolLabel(Symbol::documentPlus, Colors::secondary(palette()), symbolSize)),
      origin_(new QLabel),
      verify_(new QPushButton),
      more_(new QPushButton(QStringLiteral("&More"))),
      moreMenu_(new QMenu(QStringLiteral("More"), this)),
      table_(new ChannelTable(workspace)) {
    setObjectName(QStringLiteral("advancedSection"));

    toggle_->setObjectName(QStringLiteral("advancedToggle"));
    toggle_->setText(QStringLiteral("A&dvanced channel tools"));
    // A disclosure header: flat whether open or closed, framed while it has the focus.
    toggle_->setFocusPolicy(Qt::StrongFocus);
    // The selectors name this object, so the rules reach only this button. The transparent 2px
    // border keeps room for the focus border, so gaining focus does not shift the text.
    toggle_->setStyleSheet(QStringLiteral(
        "QToolButton#advancedToggle { border: 2px solid transparent; background: transparent;"
        " padding: 1px; border-radius: 5px; }"
        " QToolButton#advancedToggle:hover { background: rgba(127, 127, 127, 0.12); }"
        " QToolButton#advancedToggle:focus { border-color: palette(highlight); }"));
    // Checkable so that its checked state is the expanded state that isExpanded reads and the
    // toggled handler acts on.
    toggle_->setCheckable(true);
    toggle_->setAutoRaise(true);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setIconSize(QSize(40, 18));
    QFont headline = toggle_->font();
    headline.setWeight(QFont::DemiBold);
    toggle_->setFont(headline);

    summary_->setObjectName(QStringLiteral("planSummary"));
    summary_->setFlat(true);
    summary_->setToolTip(QStringLiteral("Show the plan's issues"));
    summary_->setStyleSheet(
        QStringLiteral("QPushButton#planSummary { padding: 0px 2px; border: 2px solid transparent;"
                       " border-radius: 4px; }"
                       " QPushButton#planSummary:focus { border-color: palette(highlight); }"));
    connect(summary_, &QPushButton::clicked, this, [this] {
        PlanIssuesList::open(ferrolink::planSummary(workspace_.values()), *table_, window());
    });
    origin_->setObjectName(QStringLiteral("planOrigin"));
    verify_->setObjectName(QStringLiteral("verifyButton"));

    // A push button with a menu keeps its arrow clear of its text, like the buttons beside it.
    more_->setMenu(moreMenu_);
    // The menu holds the window's own action objects, so their enabled state and texts follow
    // those actions.
    for (Command entry : {Command::importCsv, Command::exportCsv, Command::cableCheck,
                          Command::restoreBackup, Command::saveRadioSheet, Command::fleetRecords}) {
        moreMenu_->addAction(&actions.action(entry));
    }

    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(summarySymbol_);
    status->addWidget(summary_);
    status->addSpacing(18);
    status->addWidget(originSymbol_);
    status->addWidget(origin_);
    status->addStretch();
    status->addWidget(verify_);

    auto* commands = new QHBoxLayout;
    commands->setSpacing(8);
    for (Command entry : {Command::refreshCables, Command::applyCompanyStandard, Command::openPlan,
                          Command::savePlan}) {
        auto* button = new QPushButton;
        commands->addWidget(button);
        WindowActions::bind(*button, actions.action(entry));
    }
    commands->addWidget(more_);
    commands->addStretch();

    // For example, with a 24-pixel header and 30-pixel rows, the minimum is 24 + 4*30 = 144
    // pixels.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             tableMinimumRows * table_->verticalHeader()->defaultSectionSize());

    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(10);
    bodyLayout->addLayout(status);
    bodyLayout->addLayout(commands);
    bodyLayout->addWidget(table_, 1);
    bodyLayout->addWidget(&table_->message());
    // Hidden to match the unchecked toggle; after this, the toggled handler shows and hides it.
    body_->hide();

    auto* column = new QVBoxLayout(this);
    // The bottom margin is 4 while the section is closed; the toggled handler raises it to 14
    // while open, to match the right margin.
    column->setContentsMargins(8, 4, 14, 4);
    column->setSpacing(8);
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    column->addWidget(body_, 1);

    // setExpanded goes through setChecked, so both clicks and calls in code pass through this
    // handler; setting the current state emits nothing.
    connect(toggle_, &QToolButton::toggled, this, [this](bool expanded) {
        body_->setVisible(expanded);
        layout()->setContentsMargins(8, 4, 14, expanded ? 14 : 4);
        renderToggle();
        emit expandedChanged(expanded);
    });
    WindowActions::bind(*verify_, actions.action(Command::verifyLastWrite));
    // toggled is not emitted for the initial unchecked state, so the icon is drawn here once, and
    // the values are rendered before any later update.
    renderToggle();
    render();
}

bool AdvancedSection::isExpanded() const {
    return toggle_->isChecked();
}

void AdvancedSection::setExpanded(bool expanded) {
    toggle_->setChecked(expanded);
}

void AdvancedSection::renderToggle() {
    // Uses the window text colour and device pixel ratio current at each toggle.
    toggle_->setIcon(
        toggleIcon(isExpanded(), palette().color(QPalette::WindowText), devicePixelRatioF()));
}

void AdvancedSection::render() {
    const WorkspaceValues& values = workspace_.values();
    const PlanSummary summary = ferrolink::planSummary(values);
    if (summary.valid) {
        summarySymbol_->setSymbol(Symbol::checkmarkCircle, Colors::green());
    } else {
        summarySymbol_->setSymbol(Symbol::warningTriangle, Colors::orange());
    }
    summary_->setText(summary.text);
    // The table and More follow whether the plan may be edited; the bound buttons are left to
    // their actions.
    const bool planFree = canEditPlan(values);
    // "More" holds plan commands: it rests with them while a radio operation runs.
    more_->setEnabled(planFree);
    table_->setEnabled(planFree);

    const PlanOrigin origin = planOrigin(values);
    originSymbol_->setVisible(origin.showsSymbol);
    origin_->setText(origin.text);
    // Rendered while the result panel still covers the section too: the colours of the enabled
    // label are set, the disabled one keeps the palette's.
    QPalette originPalette = palette();
    // Only the Active and Inactive groups are set, so a disabled label keeps the palette's
    // Disabled colour. When the origin is not secondary, each group keeps its own palette colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        originPalette.setColor(group, QPalette::WindowText,
                               origin.secondary ? Colors::secondary(palette())
                                                : palette().color(group, QPalette::WindowText));
    }
    origin_->setPalette(originPalette);
}

}  // namespace ferrolink
