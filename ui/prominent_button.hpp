#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace ferrolink {

/// A filled button in a tint colour with white text, drawn grey at 35 % opacity while it cannot
/// be pressed. It can pulse: grow to 1.045 times its size with a glow of its tint at 72 %
/// opacity and back, easing in and out over 0.68 s each way, until told to stop, when it settles
/// back over 0.18 s. The window's default button has a white rim inside its face; the focus is a
/// ring of the highlight colour around it, whatever the button's state. The pulse is drawn some 25
/// times a second, and only the button is redrawn: smooth for the eye, light for the processor.
class ProminentButton : public QPushButton {
    Q_OBJECT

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The pulse at this moment of the beat or of the settling.
    void advance();
    /// Draws the button at `pulse`.
    void draw(QPainter& painter, qreal pulse) const;

    QColor tint_;
    qreal pulse_ = 0;
    bool pulsing_ = false;
    /// The pulse when the settling began.
    qreal settlingFrom_ = 0;
    /// Time since the beat or the settling began.
    QElapsedTimer since_;
    QTimer frames_;
};

}  // namespace ferrolink
