#pragma once

#include <QColor>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>

namespace ferrolink {

/// A filled button in a tint colour with white text, drawn grey at 35 % opacity while it cannot
/// be pressed. It can pulse: grow to 1.045 times its size with a glow of its tint at 72 %
/// opacity and back, easing in and out over 0.68 s each way, until told to stop, when it settles
/// back over 0.18 s.
class ProminentButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(qreal pulse READ pulse WRITE setPulse)

public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);

    /// The fill while the button can be pressed.
    void setTint(const QColor& tint);
    QColor tint() const { return tint_; }

    /// Starts or stops the pulse; repeated calls change nothing.
    void setPulsing(bool pulsing);
    bool isPulsing() const { return pulsing_; }

    /// 0 at rest, 1 at the height of a pulse.
    qreal pulse() const { return pulse_; }
    void setPulse(qreal pulse);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    qreal pulse_ = 0;
    bool pulsing_ = false;
    QSequentialAnimationGroup beating_;
    QPropertyAnimation settling_;
};

}  // namespace ferrolink
