#include "ui/advanced_section.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/cable_check_window.hpp"
#include "ui/channel_table.hpp"
#include "ui/colors.hpp"
#include "ui/fleet_records_window.hpp"
#include "ui/plan_issues_list.hpp"
#include "ui/symbols.hpp"
#include "workspace/content_state.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

namespace {

constexpr int symbolSize = 16;
constexpr int tableMinimumRows = 4;

/// The header's picture: a disclosure chevron, then the sliders.
QIcon toggleIcon(bool expanded, const QColor& color, qreal ratio) {
    const int height = 18;
    QPixmap pixmap(QSize(2 * height + 4, height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(height / 2.0, height / 2.0);
    if (expanded) {
        p.drawPolyline(QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2.5), c + QPointF(4, -2)});
    } else {
        p.drawPolyline(QPolygonF{c + QPointF(-2, -4), c + QPointF(2.5, 0), c + QPointF(-2, 4)});
    }
    p.drawPixmap(QPointF(height + 4, 0), symbolPixmap(Symbol::sliders, color, height, ratio));
    return QIcon(pixmap);
}

}  // namespace

AdvancedSection::AdvancedSection(WorkspaceModel& workspace, QWidget* parent)
    : Card(Card::Fill::faint, parent),
      workspace_(workspace),
      toggle_(new QToolButton),
      body_(new QWidget),
      summarySymbol_(new SymbolLabel(Symbol::warningTriangle, Colors::orange(), symbolSize)),
      summary_(new QPushButton),
      originSymbol_(
          new SymbolLabel(Symbol::documentPlus, Colors::secondary(palette()), symbolSize)),
      origin_(new QLabel),
      verify_(new QPushButton(QStringLiteral("Verify Last Write (Optional)"))),
      more_(new QPushButton(QStringLiteral("More"))),
      moreMenu_(new QMenu(QStringLiteral("More"), this)),
      table_(new ChannelTable(workspace)) {
    setObjectName(QStringLiteral("advancedSection"));

    toggle_->setObjectName(QStringLiteral("advancedToggle"));
    toggle_->setText(QStringLiteral("Advanced channel tools"));
    // A disclosure header: flat whether open or closed.
    toggle_->setStyleSheet(QStringLiteral(
        "QToolButton#advancedToggle { border: none; background: transparent; padding: 3px; }"
        " QToolButton#advancedToggle:hover { background: rgba(127, 127, 127, 0.12);"
        " border-radius: 5px; }"));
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
    summary_->setStyleSheet(QStringLiteral("QPushButton#planSummary { padding: 2px 4px; }"));
    connect(summary_, &QPushButton::clicked, this, [this] {
        PlanIssuesList::open(ferrolink::planSummary(workspace_.values()).issues, *table_, window());
    });
    origin_->setObjectName(QStringLiteral("planOrigin"));
    verify_->setObjectName(QStringLiteral("verifyButton"));

    // A push button with a menu keeps its arrow clear of its text, like the buttons beside it.
    more_->setMenu(moreMenu_);
    QAction* importCsv = moreMenu_->addAction(QStringLiteral("Import CSV"));
    QAction* exportCsv = moreMenu_->addAction(QStringLiteral("Export CSV"));
    connect(importCsv, &QAction::triggered, this, [this] { workspace_.openWorkspace(); });
    connect(exportCsv, &QAction::triggered, this, [this] { workspace_.exportCSV(); });
    cableCheck_ = moreMenu_->addAction(QStringLiteral("Cable Check\u2026"));
    connect(cableCheck_, &QAction::triggered, this,
            [this] { openCableCheck(workspace_, window()); });
    QAction* fleetRecords = moreMenu_->addAction(QStringLiteral("Fleet Records\u2026"));
    connect(fleetRecords, &QAction::triggered, this,
            [this] { openFleetRecords(workspace_, window()); });
    saveRadioSheet_ = new QAction(QStringLiteral("Save Radio Sheet\u2026"), moreMenu_);
    saveRadioSheet_->setObjectName(QStringLiteral("saveRadioSheet"));
    moreMenu_->insertAction(fleetRecords, saveRadioSheet_);
    connect(saveRadioSheet_, &QAction::triggered, this,
            [this] { workspace_.saveLastRadioSheet(); });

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
    commands->addWidget(
        command(QStringLiteral("Refresh Cables"), [this] { workspace_.refreshPorts(); }));
    planCommands_ = {command(QStringLiteral("Apply Company 1-16"),
                             [this] { workspace_.applyCompanyStandard(); }),
                     command(QStringLiteral("Open Plan"), [this] { workspace_.openWorkspace(); }),
                     command(QStringLiteral("Save Plan"), [this] { workspace_.saveWorkspace(); }),
                     more_};
    for (QWidget* planCommand : planCommands_) {
        commands->addWidget(planCommand);
    }
    commands->addStretch();

    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             tableMinimumRows * table_->verticalHeader()->defaultSectionSize());

    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(10);
    bodyLayout->addLayout(status);
    bodyLayout->addLayout(commands);
    bodyLayout->addWidget(table_, 1);
    bodyLayout->addWidget(&table_->message());
    body_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 14, 4);
    column->setSpacing(8);
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    column->addWidget(body_, 1);

    connect(toggle_, &QToolButton::toggled, this, [this](bool expanded) {
        body_->setVisible(expanded);
        layout()->setContentsMargins(8, 4, 14, expanded ? 14 : 4);
        renderToggle();
        emit expandedChanged(expanded);
    });
    connect(verify_, &QPushButton::clicked, this,
            [this] { workspace_.verifyLastWrite(workspace_.values().autoPort); });
    renderToggle();
    render();
}

QPushButton* AdvancedSection::command(const QString& label, std::function<void()> action) {
    auto* button = new QPushButton(label);
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

bool AdvancedSection::isExpanded() const {
    return toggle_->isChecked();
}

void AdvancedSection::setExpanded(bool expanded) {
    toggle_->setChecked(expanded);
}

void AdvancedSection::renderToggle() {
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
    const bool planFree = canEditPlan(values);
    for (QWidget* planCommand : planCommands_) {
        planCommand->setEnabled(planFree);
    }
    table_->setEnabled(planFree);
    cableCheck_->setEnabled(!values.autoPort.isEmpty());
    saveRadioSheet_->setEnabled(canSaveLastRadioSheet(values));

    originSymbol_->setVisible(!values.masterModel);
    origin_->setText(planOrigin(values));
    QPalette originPalette = origin_->palette();
    originPalette.setColor(QPalette::WindowText, values.masterModel
                                                     ? palette().color(QPalette::WindowText)
                                                     : Colors::secondary(palette()));
    origin_->setPalette(originPalette);

    verify_->setVisible(verifyButtonVisible(values));
    verify_->setEnabled(verifyButtonEnabled(values));
}

}  // namespace ferrolink
