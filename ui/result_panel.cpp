/*
 * Shows a pass's result as a child overlay that covers its parent, dims it and centres a card.
 * present() fills the symbol, title, message and buttons from a ResultPanelContent, sizes the
 * message, covers the parent and shows itself. An event filter on the parent keeps the cover
 * matched to the parent's size, and fitCard drops the symbol when the card would not fit.
 */
#include "ui/result_panel.hpp"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/card.hpp"
#include "ui/colors.hpp"
#include "ui/prominent_button.hpp"
#include "ui/symbols.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

constexpr qreal dimOpacity = 0.48;
constexpr int messageWidthLimit = 380;
constexpr int symbolSize = 40;

}  // namespace

ResultPanel::ResultPanel(QWidget* parent)
    : QWidget(parent),
      card_(new Card(Card::Fill::solid, this)),
      symbol_(new SymbolLabel(Symbol::xmarkCircle, Colors::red(), symbolSize)),
      title_(new QLabel),
      cableCheck_(new QPushButton(WorkspaceTexts::cableCheckOffer())),
      message_(new QLabel),
      ok_(new ProminentButton(QStringLiteral("OK"))) {
    setObjectName(QStringLiteral("resultPanel"));
    card_->setObjectName(QStringLiteral("resultCard"));
    // Hidden until present(), whose isHidden() check then tells whether this content already
    // shows.
    hide();

    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ok_->setMinimumWidth(120);

    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(28, 22, 28, 16);
    cardLayout->setSpacing(8);
    cardLayout->addWidget(symbol_, 0, Qt::AlignHCenter);
    cardLayout->addWidget(title_);
    cardLayout->addWidget(message_, 0, Qt::AlignHCenter);
    cableCheck_->setObjectName(QStringLiteral("resultCableCheck"));
    cableCheck_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(cableCheck_);
    buttons->addWidget(ok_);
    buttons->addStretch();
    cardLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(card_, 0, Qt::AlignCenter);

    connect(ok_, &QPushButton::clicked, this, &ResultPanel::acknowledged);
    connect(cableCheck_, &QPushButton::clicked, this, &ResultPanel::cableCheckRequested);
    if (parent) {
        parent->installEventFilter(this);
    }
}

void ResultPanel::present(const ResultPanelContent& content) {
    // Calling again with the same content while shown keeps the focus and does not raise a second
    // accessibility alert.
    if (!isHidden() && content == content_) {
        return;
    }
    content_ = content;
    const QString& message = content.message;
    const bool failed = content.kind == Kind::readFailure;
    const QColor color = failed ? Colors::red() : Colors::green();
    symbol_->setSymbol(failed ? Symbol::xmarkCircle : Symbol::checkmarkCircle, color);
    title_->setText(content.title);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, color);
    title_->setPalette(titlePalette);
    ok_->setTint(color);

    message_->setText(message);
    cableCheck_->setVisible(content.offersCableCheck);
    // As wide as the longest line needs, at most 380.
    int widest = 0;
    const QFontMetrics metrics(message_->font());
    for (const QString& line : message.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    message_->setFixedWidth(std::clamp(widest + 2, 200, messageWidthLimit));
    // Brings the card to its new size hint now, before fitCard measures it.
    card_->adjustSize();

    card_->setAccessibleName(title_->text());
    card_->setAccessibleDescription(message);
    coverParent();
    raise();
    // Read before show(), so the Alert is sent only when the panel appears, not when shown content
    // is replaced.
    const bool wasVisible = isVisible();
    show();
    ok_->setFocus();
    if (!wasVisible) {
        QAccessibleEvent alert(card_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

QString ResultPanel::title() const {
    return title_->text();
}

QString ResultPanel::message() const {
    return message_->text();
}

void ResultPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor dim(Qt::black);
    dim.setAlphaF(static_cast<float>(dimOpacity));
    p.fillRect(rect(), dim);
}

void ResultPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter that reach the panel press OK; other keys go on to QWidget.
        ok_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ResultPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        coverParent();
    }
    return QWidget::eventFilter(watched, event);
}

void ResultPanel::coverParent() {
    if (auto* over = parentWidget()) {
        // Takes the parent's whole rect, so the dim painted in paintEvent spans it.
        setGeometry(over->rect());
    }
    fitCard();
}

void ResultPanel::fitCard() {
    // Shown first so each measurement includes the symbol; otherwise a symbol hidden in a small
    // window would never return.
    symbol_->show();
    QLayout* column = card_->layout();
    const int width = card_->sizeHint().width();
    // Height for the card's hinted width, since the wrapping message grows taller when narrower.
    const int needed = column->hasHeightForWidth() ? column->totalHeightForWidth(width)
                                                   : card_->sizeHint().height();
    // With a 300-high panel and a top margin of 9, a card needing more than 282 loses its symbol.
    if (needed > height() - 2 * layout()->contentsMargins().top()) {
        symbol_->hide();
    }
}

}  // namespace ferrolink
