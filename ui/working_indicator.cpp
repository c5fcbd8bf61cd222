#include "ui/working_indicator.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/centered_triangle.hpp"
#include "ui/colors.hpp"

namespace ferrolink {

namespace {

constexpr int turnMilliseconds = 1100;
constexpr qreal triangleSide = 86;
constexpr qreal ringWidth = 4;
constexpr qreal ringOpacity = 0.55;

}  // namespace

WorkingIndicator::WorkingIndicator(QWidget* parent) : QWidget(parent), turning_(this, "rotation") {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turning_.setStartValue(0.0);
    turning_.setEndValue(360.0);
    turning_.setDuration(turnMilliseconds);
    turning_.setEasingCurve(QEasingCurve::Linear);
    turning_.setLoopCount(-1);
}

void WorkingIndicator::setActivity(const QString& activity) {
    activity_ = activity;
    setAccessibleName(activity + " in progress");
    update();
}

void WorkingIndicator::setProgress(int done, int total) {
    if (done == done_ && total == total_) {
        return;
    }
    done_ = done;
    total_ = total;
    setAccessibleDescription(countText());
    update();
}

QString WorkingIndicator::countText() const {
    if (total_ <= 0) {
        return {};
    }
    return QStringLiteral("%1 / %2").arg(done_).arg(total_);
}

void WorkingIndicator::setRotation(qreal degrees) {
    rotation_ = degrees;
    update();
}

bool WorkingIndicator::isTurning() const {
    return turning_.state() == QAbstractAnimation::Running;
}

void WorkingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turning_.start();
}

void WorkingIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turning_.stop();
}

void WorkingIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);

    // The disc: a light veil over what lies beneath.
    QColor disc = palette().color(QPalette::Base);
    disc.setAlphaF(0.88f);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.12f);
    p.setPen(QPen(outline, 1));
    p.setBrush(disc);
    p.drawEllipse(bounds);

    // The ring, and over it the share of blocks done, clockwise from the top.
    const QRectF ring = bounds.adjusted(3, 3, -3, -3);
    QColor ringColor = Colors::orange();
    ringColor.setAlphaF(ringOpacity);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ringColor, ringWidth));
    p.drawEllipse(ring);
    if (total_ > 0 && done_ > 0) {
        const double share = std::min(1.0, static_cast<double>(done_) / total_);
        p.setPen(QPen(Colors::orange(), ringWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, 90 * 16, -static_cast<int>(share * 360 * 16));
    }

    // The triangle, turned about the centre.
    const QPointF centre = QRectF(rect()).center();
    const QRectF area(centre.x() - triangleSide / 2, centre.y() - triangleSide / 2, triangleSide,
                      triangleSide);
    p.save();
    p.translate(centre);
    p.rotate(rotation_);
    p.translate(-centre);
    p.setPen(Qt::NoPen);
    p.setBrush(Colors::orange());
    p.drawPath(CenteredTriangle::path(area));
    p.restore();

    // The count, under the triangle's circle.
    const QString count = countText();
    if (!count.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(palette().color(QPalette::WindowText));
        const QRectF line(0, centre.y() + 0.48 * triangleSide + 1, width(), 14);
        p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, count);
    }
}

}  // namespace ferrolink
