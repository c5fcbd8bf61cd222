#include "ui/focus_ring_style.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace ferrolink {

namespace {

constexpr qreal ringWidth = 2;
constexpr qreal ringRadius = 4;

/// The ring inside `option`'s rectangle while the control has the focus, however it came there:
/// a dialog's default button that has it when the dialog opens shows it too, so it is seen what
/// Return presses.
void drawRing(const QStyleOption& option, QPainter& painter) {
    if (!(option.state & QStyle::State_HasFocus)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(option.palette.color(QPalette::Highlight), ringWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = ringWidth / 2;
    painter.drawRoundedRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset), ringRadius,
                            ringRadius);
    painter.restore();
}

}  // namespace

void FocusRingStyle::install() {
    QStyle* current = QApplication::style();
    if (qobject_cast<FocusRingStyle*>(current)) {
        return;
    }
    QStyle* base = current ? QStyleFactory::create(current->name()) : nullptr;
    QApplication::setStyle(new FocusRingStyle(base));
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || !painter || (element != CE_PushButton && element != CE_CheckBox)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The control without the platform's mark of the focus, then the ring around it.
    QStyleOptionButton unmarked(*button);
    unmarked.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unmarked, painter, widget);
    drawRing(*option, *painter);
}

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    const auto* picker = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (!picker || !painter || control != CC_ComboBox) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionComboBox unmarked(*picker);
    unmarked.state &= ~State_HasFocus;
    QProxyStyle::drawComplexControl(control, &unmarked, painter, widget);
    drawRing(*option, *painter);
}

}  // namespace ferrolink
