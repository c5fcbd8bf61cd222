/*
 * Paints a busy indicator from a cached face (disc and faint ring), a progress arc, a turning
 * triangle and a count, and presents it to screen readers as a progress bar. A looping animation
 * drives the rotation property, and setRotation repaints only when the angle enters a new
 * 12-degree step. The face is rebuilt only after a palette change or a change of pixel ratio.
 * setProgress feeds the painted arc and count as well as the accessible value.
 */
#include "ui/working_indicator.hpp"

#include <QAccessibleWidget>
#include <QEvent>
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
/// The triangle is redrawn each time it has turned this far.
constexpr qreal drawnStep = 12;

/// The indicator as a screen reader knows it: a progress bar named by its activity, whose value
/// is the blocks done of the blocks total (no maximum while the operation moves no blocks).
class AccessibleIndicator : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleIndicator(WorkingIndicator* indicator)
        : QAccessibleWidget(indicator, QAccessible::ProgressBar) {}

    // Answering the value interface is what lets a screen reader ask for the current, minimum and
    // maximum values below.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return indicator()->countText();
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return indicator()->progressDone(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return indicator()->progressTotal(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const WorkingIndicator* indicator() const {
        return static_cast<const WorkingIndicator*>(object());
    }
};

QAccessibleInterface* accessibleIndicator(const QString& className, QObject* object) {
    // The check matches the exact class name, so the factory returns null for every other widget
    // and Qt goes on to its other factories.
    if (className == QLatin1String(WorkingIndicator::staticMetaObject.className())) {
        return new AccessibleIndicator(static_cast<WorkingIndicator*>(object));
    }
    return nullptr;
}

/// Where the ring runs: just inside the disc's edge.
QRectF ringRect(const QRect& bounds) {
    // The 4-unit ring pen is centred on this rect, so the ring covers 2 to 6 pixels in from the
    // widget's edge. That keeps it inside the disc, which starts at 1.
    return QRectF(bounds).adjusted(4, 4, -4, -4);
}

}  // namespace

WorkingIndicator::WorkingIndicator(QWidget* parent) : QWidget(parent), turning_(this, "rotation") {
    // The static initialiser installs the accessibility factory once per process, when the first
    // indicator is made.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleIndicator);
        return true;
    }();
    (void)accessible;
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
    // Unchanged progress returns early, so no accessibility event is sent.
    if (done == done_ && total == total_) {
        return;
    }
    done_ = done;
    total_ = total;
    setAccessibleDescription(countText());
    QAccessibleValueChangeEvent changed(this, done);
    QAccessible::updateAccessibility(&changed);
    update();
}

QString WorkingIndicator::countText() const {
    // A total of zero or less means no count; otherwise 312 of 650 reads "312 / 650".
    if (total_ <= 0) {
        return {};
    }
    return QStringLiteral("%1 / %2").arg(done_).arg(total_);
}

void WorkingIndicator::setRotation(qreal degrees) {
    rotation_ = degrees;
    // The truncated step sets the drawn angle: 37.5 degrees is step 3, drawn at 36, and no repaint
    // comes until 48.
    const int step = static_cast<int>(degrees / drawnStep);
    if (step != shownStep_) {
        shownStep_ = step;
        update();
    }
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

void WorkingIndicator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Dropping the cache makes the next paint rebuild the face in the new palette's colours.
        face_ = QPixmap();
    }
}

const QPixmap& WorkingIndicator::face() {
    const qreal ratio = devicePixelRatioF();
    // The cache is reused only at the same pixel ratio, so a move to another screen redraws it
    // sharply.
    if (!face_.isNull() && face_.devicePixelRatio() == ratio) {
        return face_;
    }
    face_ = QPixmap(size() * ratio);
    face_.setDevicePixelRatio(ratio);
    face_.fill(Qt::transparent);
    QPainter p(&face_);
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

    QColor ringColor = Colors::orange();
    ringColor.setAlphaF(ringOpacity);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ringColor, ringWidth));
    p.drawEllipse(ringRect(rect()));
    return face_;
}

void WorkingIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, face());
    p.setRenderHint(QPainter::Antialiasing);

    // The share of blocks done over the ring, clockwise from the top.
    if (total_ > 0 && done_ > 0) {
        // Angles are in sixteenths of a degree, starting at the top (90 × 16), with a negative
        // span for clockwise. 312 of 650 gives a share of 0.48 and a span of -2764, about 173
        // degrees. The share is capped at 1 when done exceeds total.
        const double share = std::min(1.0, static_cast<double>(done_) / total_);
        p.setPen(QPen(Colors::orange(), ringWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ringRect(rect()), 90 * 16, -static_cast<int>(share * 360 * 16));
    }

    // The triangle, turned about the centre.
    const QPointF centre = QRectF(rect()).center();
    const QRectF area(centre.x() - triangleSide / 2, centre.y() - triangleSide / 2, triangleSide,
                      triangleSide);
    p.save();
    p.translate(centre);
    p.rotate(shownStep_ * drawnStep);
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
        // The line starts 0.48 of the triangle side below the centre, plus one: 66 + 41.28 + 1 =
        // 108.28. That leaves the 14-pixel line inside the 132-pixel widget.
        const QRectF line(0, centre.y() + 0.48 * triangleSide + 1, width(), 14);
        p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, count);
    }
}

}  // namespace ferrolink
