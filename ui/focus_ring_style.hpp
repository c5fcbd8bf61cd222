#pragma once

#include <QProxyStyle>

namespace ferrolink {

/// The application's style with a focus that shows: a push button, a picker or a checkbox that
/// has the keyboard focus is framed by a ring of the highlight colour two pixels wide, however
/// the focus came to it, as the window's own controls (the section toggle, the plan summary, Read
/// and Program) frame theirs.
/// The platform's style marks the focus with a one-pixel tint of the outline, which is hard to
/// see from a bench. Everything else is drawn by the platform's style.
class FocusRingStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    /// Makes the application's style a FocusRingStyle over the style it has, once.
    static void install();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace ferrolink
