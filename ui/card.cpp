/*
 * Paints the card's rounded panel itself from the widget's palette. The faint fill washes the
 * panel with the text colour at a very low alpha and outlines it in the text colour at 12%; the
 * solid fill keeps the window colour with an 18% outline.
 */
#include "ui/card.hpp"

#include <QPainter>

namespace ferrolink {

namespace {

constexpr qreal cornerRadius = 12;

}  // namespace

Card::Card(Fill fill, QWidget* parent) : QFrame(parent), fill_(fill) {}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    QColor background = palette().color(QPalette::Window);
    QColor outline = text;
    if (fill_ == Fill::faint) {
        background = text;
        background.setAlphaF(0.035f);
        outline.setAlphaF(0.12f);
    } else {
        outline.setAlphaF(0.18f);
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(background);
    // Inset by half a pixel so the 1-pixel pen lands on whole pixels inside the widget instead of
    // being clipped at its edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

}  // namespace ferrolink
