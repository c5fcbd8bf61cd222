/*
 * Draws six fixed symbols as vector paths on a 24-unit grid and turns them into transparent
 * pixmaps at any size and pixel ratio. symbolPixmap scales a painter to the grid and hands it to
 * one drawing helper per Symbol. SymbolLabel keeps the symbol, colour and size, and draws again
 * whenever they change or the screen's pixel ratio does.
 */
#include "ui/symbols.hpp"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace ferrolink {

namespace {

// Every symbol is drawn on a 24 by 24 grid.

void drawCheckmarkCircle(QPainter& p, const QColor& color) {
    // The disc is filled without an outline. The brush is cleared before the tick so the open path
    // is stroked, not filled. The circle spans 1 to 23, leaving one unit of margin.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    QPainterPath tick(QPointF(7, 12.5));
    tick.lineTo(10.5, 16);
    tick.lineTo(17, 8.5);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void drawXmarkCircle(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void drawWarningTriangle(QPainter& p, const QColor& color) {
    QPainterPath triangle(QPointF(12, 2));
    triangle.lineTo(22.5, 21);
    triangle.lineTo(1.5, 21);
    triangle.closeSubpath();
    // A pen in the fill colour rounds the triangle's corners and grows it one unit past its path.
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(triangle);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 17.6), 1.4, 1.4);
}

void drawDocumentPlus(QPainter& p, const QColor& color) {
    // The sheet's right edge stops at y 11 and its bottom edge at x 11. Those are the top and left
    // of the badge circle at (17, 17) with radius 6, so the outline never runs under the badge.
    // The second subpath draws the folded corner.
    QPainterPath sheet(QPointF(4, 2));
    sheet.lineTo(12.5, 2);
    sheet.lineTo(17, 6.5);
    sheet.lineTo(17, 11);
    sheet.moveTo(11, 22);
    sheet.lineTo(4, 22);
    sheet.lineTo(4, 2);
    sheet.moveTo(12.5, 2);
    sheet.lineTo(12.5, 6.5);
    sheet.lineTo(17, 6.5);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(17, 17), 6, 6);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 14), QPointF(17, 20));
    p.drawLine(QPointF(14, 17), QPointF(20, 17));
}

void drawCableConnector(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Two prongs, the plug body, and the cable leaving it.
    p.drawRoundedRect(QRectF(8, 1.5, 2.4, 6), 1, 1);
    p.drawRoundedRect(QRectF(13.6, 1.5, 2.4, 6), 1, 1);
    p.drawRoundedRect(QRectF(5, 7, 14, 9), 2.5, 2.5);
    p.drawRoundedRect(QRectF(9, 15, 6, 3), 1, 1);
    p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 18), QPointF(12, 22.5));
}

void drawSliders(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Each track's knob sits at the x of the same index. Knobs are drawn after all tracks so they
    // cover them.
    const double rows[] = {5, 12, 19};
    const double knobs[] = {8, 16, 10};
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(2.5, rows[i]), QPointF(21.5, rows[i]));
    }
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(knobs[i], rows[i]), 3, 3);
    }
}

}  // namespace

QPixmap symbolPixmap(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio) {
    // The pixmap holds size times ratio physical pixels but reports size logical pixels, so the
    // painter works in logical units. The scale then maps the grid onto them: size 16 at ratio 2
    // gives 32 by 32 pixels and a scale of 16/24.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first. A value with
    // no case leaves it empty.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    switch (symbol) {
        case Symbol::cableConnector:
            drawCableConnector(painter, color);
            break;
        case Symbol::sliders:
            drawSliders(painter, color);
            break;
        case Symbol::checkmarkCircle:
            drawCheckmarkCircle(painter, color);
            break;
        case Symbol::warningTriangle:
            drawWarningTriangle(painter, color);
            break;
        case Symbol::documentPlus:
            drawDocumentPlus(painter, color);
            break;
        case Symbol::xmarkCircle:
            drawXmarkCircle(painter, color);
            break;
    }
    return pixmap;
}

SymbolLabel::SymbolLabel(Symbol symbol, const QColor& color, int size, QWidget* parent)
    : QLabel(parent), symbol_(symbol), color_(color), size_(size) {
    setFixedSize(size, size);
    redraw();
}

void SymbolLabel::setSymbol(Symbol symbol, const QColor& color) {
    // An unchanged symbol and colour skip the repaint.
    if (symbol == symbol_ && color == color_) {
        return;
    }
    symbol_ = symbol;
    color_ = color;
    redraw();
}

void SymbolLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // After a move to another screen, the pixmap is redrawn at that screen's pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal) {
        redraw();
    }
}

void SymbolLabel::redraw() {
    setPixmap(symbolPixmap(symbol_, color_, size_, devicePixelRatioF()));
}

}  // namespace ferrolink
