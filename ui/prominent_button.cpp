#include "ui/prominent_button.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <cmath>

#include "ui/colors.hpp"

namespace ferrolink {

namespace {

/// Room around the face for the growth and the glow of a pulse.
constexpr int glowRoom = 8;
constexpr qreal growth = 0.045;
constexpr qreal glowOpacity = 0.72;
constexpr qreal inactiveOpacity = 0.35;
constexpr int pulseMilliseconds = 680;
constexpr int settleMilliseconds = 180;
constexpr int frameMilliseconds = 40;
/// The pulse is drawn in this many steps from rest to its height.
constexpr int pulseSteps = 24;
constexpr qreal cornerRadius = 7;

}  // namespace

ProminentButton::ProminentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), tint_(Colors::accent(palette())) {
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    frames_.setInterval(frameMilliseconds);
    connect(&frames_, &QTimer::timeout, this, &ProminentButton::advance);
}

void ProminentButton::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

void ProminentButton::setPulsing(bool pulsing) {
    if (pulsing == pulsing_) {
        return;
    }
    pulsing_ = pulsing;
    settlingFrom_ = pulse_;
    since_.start();
    frames_.start();
}

void ProminentButton::advance() {
    const auto elapsed = static_cast<qreal>(since_.elapsed());
    qreal pulse = 0;
    if (pulsing_) {
        // Up and down, easing in and out each way: 0 at the start of a beat, 1 half-way.
        const qreal beat = std::fmod(elapsed, 2.0 * pulseMilliseconds) / pulseMilliseconds;
        const qreal x = beat < 1 ? beat : 2 - beat;
        pulse = (1 - std::cos(M_PI * x)) / 2;
    } else if (elapsed < settleMilliseconds) {
        const qreal x = elapsed / settleMilliseconds;
        pulse = settlingFrom_ * (1 - x) * (1 - x);
    } else {
        frames_.stop();
    }
    const bool seen = std::lround(pulse * pulseSteps) != std::lround(pulse_ * pulseSteps);
    pulse_ = pulse;
    if (seen) {
        update();
    }
}

QSize ProminentButton::sizeHint() const {
    const QFontMetrics metrics(font());
    QString shown = text();
    shown.remove(QLatin1Char('&'));
    const int textWidth = metrics.horizontalAdvance(shown);
    return {textWidth + 32 + 2 * glowRoom, metrics.height() + 14 + 2 * glowRoom};
}

void ProminentButton::paintEvent(QPaintEvent*) {
    // Each look of the button is drawn once and kept: a pulse only puts pictures on the screen.
    const qreal ratio = devicePixelRatioF();
    const int step = static_cast<int>(std::lround(pulse_ * pulseSteps));
    const QString key = QStringLiteral("ferrolink-button:%1:%2x%3@%4:%5%6%7%8:%9:%10")
                            .arg(tint_.rgba())
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(isEnabled())
                            .arg(isDown())
                            .arg(hasFocus())
                            .arg(isDefault())
                            .arg(step)
                            .arg(text());
    QPixmap look;
    if (!QPixmapCache::find(key, &look)) {
        look = QPixmap(size() * ratio);
        look.setDevicePixelRatio(ratio);
        look.fill(Qt::transparent);
        QPainter painter(&look);
        draw(painter, static_cast<qreal>(step) / pulseSteps);
        painter.end();
        QPixmapCache::insert(key, look);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, look);
}

void ProminentButton::draw(QPainter& p, qreal pulse) const {
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = isEnabled();
    const QColor fill = active ? tint_ : Colors::inactive();
    if (!active) {
        p.setOpacity(inactiveOpacity);
    }

    QRectF face = QRectF(rect()).adjusted(glowRoom, glowRoom, -glowRoom, -glowRoom);
    const QPointF centre = face.center();
    p.translate(centre);
    p.scale(1 + growth * pulse, 1 + growth * pulse);
    p.translate(-centre);

    if (pulse > 0) {
        // The glow: widening rims of the tint, fading outwards.
        constexpr int rims = 6;
        for (int i = rims; i >= 1; --i) {
            QColor glow = fill;
            glow.setAlphaF(static_cast<float>(glowOpacity * pulse * 0.22 * (rims + 1 - i) / rims));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            const qreal spread = i * 1.2;
            p.drawRoundedRect(face.adjusted(-spread, -spread, spread, spread),
                              cornerRadius + spread, cornerRadius + spread);
        }
    }

    QColor faceColor = fill;
    if (isDown()) {
        faceColor = faceColor.darker(115);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(faceColor);
    p.drawRoundedRect(face, cornerRadius, cornerRadius);
    p.setBrush(Qt::NoBrush);
    if (isDefault() && active) {
        // The window's default: a white rim inside the face, which Return presses.
        p.setPen(QPen(QColor(255, 255, 255, 220), 1.6));
        p.drawRoundedRect(face.adjusted(2.5, 2.5, -2.5, -2.5), cornerRadius - 2, cornerRadius - 2);
    }
    if (hasFocus()) {
        // The focus: a ring of the highlight around the face, in every state of the button.
        QColor ring = palette().color(QPalette::Highlight);
        p.setPen(QPen(ring, 2.5));
        p.drawRoundedRect(face.adjusted(-3, -3, 3, 3), cornerRadius + 3, cornerRadius + 3);
    }
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace ferrolink
