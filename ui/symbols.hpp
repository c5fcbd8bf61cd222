#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace ferrolink {

/// The small pictures of the window, drawn by the program itself so that they show the same on
/// every system, with or without an icon theme.
enum class Symbol {
    /// A cable plug: the "PROGRAM RADIO" stage.
    cableConnector,
    /// Three sliders: the "Advanced channel tools" section.
    sliders,
    /// A tick in a filled circle: a valid plan, a completed write.
    checkmarkCircle,
    /// An exclamation mark in a filled triangle: issues in the plan.
    warningTriangle,
    /// A sheet with a plus badge: no radio read yet.
    documentPlus,
    /// A cross in a filled circle: a failed read.
    xmarkCircle,
};

/// `symbol` in `color`, `size` device-independent pixels square, sharp at `devicePixelRatio`.
QPixmap symbolPixmap(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio = 1.0);

/// A label that shows one symbol and follows the screen's pixel ratio.
class SymbolLabel : public QLabel {
    Q_OBJECT
public:
    SymbolLabel(Symbol symbol, const QColor& color, int size, QWidget* parent = nullptr);
    void setSymbol(Symbol symbol, const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    Symbol symbol_;
    QColor color_;
    int size_;
};

}  // namespace ferrolink
