#include "ui/prominent_button.hpp"

#include <QPainter>
#include <QPainterPath>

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
constexpr qreal cornerRadius = 7;

QPropertyAnimation* pulseStep(QObject* target, qreal from, qreal to) {
    auto* step = new QPropertyAnimation(target, "pulse");
    step->setStartValue(from);
    step->setEndValue(to);
    step->setDuration(pulseMilliseconds);
    step->setEasingCurve(QEasingCurve::InOutSine);
    return step;
}

}  // namespace

ProminentButton::ProminentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), tint_(Colors::accent(palette())), settling_(this, "pulse") {
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    beating_.addAnimation(pulseStep(this, 0, 1));
    beating_.addAnimation(pulseStep(this, 1, 0));
    beating_.setLoopCount(-1);
    settling_.setEndValue(0.0);
    settling_.setDuration(settleMilliseconds);
    settling_.setEasingCurve(QEasingCurve::OutQuad);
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
    if (pulsing) {
        settling_.stop();
        beating_.start();
    } else {
        beating_.stop();
        settling_.setStartValue(pulse_);
        settling_.start();
    }
}

void ProminentButton::setPulse(qreal pulse) {
    pulse_ = pulse;
    update();
}

QSize ProminentButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    return {textWidth + 32 + 2 * glowRoom, metrics.height() + 14 + 2 * glowRoom};
}

void ProminentButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = isEnabled();
    const QColor fill = active ? tint_ : Colors::inactive();
    if (!active) {
        p.setOpacity(inactiveOpacity);
    }

    QRectF face = QRectF(rect()).adjusted(glowRoom, glowRoom, -glowRoom, -glowRoom);
    const QPointF centre = face.center();
    p.translate(centre);
    p.scale(1 + growth * pulse_, 1 + growth * pulse_);
    p.translate(-centre);

    if (pulse_ > 0) {
        // The glow: widening rims of the tint, fading outwards.
        constexpr int rims = 6;
        for (int i = rims; i >= 1; --i) {
            QColor glow = fill;
            glow.setAlphaF(static_cast<float>(glowOpacity * pulse_ * 0.22 * (rims + 1 - i) / rims));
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
    if (hasFocus() && active) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6f);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(-2, -2, 2, 2), cornerRadius + 2, cornerRadius + 2);
    }
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(face, Qt::AlignCenter, text());
}

}  // namespace ferrolink
