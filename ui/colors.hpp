#pragma once

#include <QColor>
#include <QPalette>

namespace ferrolink::Colors {

/// Success: the Program button, the "Complete" panel, "Plan valid".
inline QColor green() {
    return QColor(36, 145, 64);
}
/// Failure: the "Read Failed" panel.
inline QColor red() {
    return QColor(206, 44, 38);
}
/// The busy indicator's ring and triangle, issues in the plan.
inline QColor orange() {
    return QColor(255, 149, 0);
}
/// Grey of a button that cannot be pressed; drawn at 35 % opacity.
inline QColor inactive() {
    return QColor(142, 142, 147);
}
/// The accent of the platform, for the Read button.
inline QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Highlight);
}
/// Text of lesser importance: the subtitle, the version mark, ids, notes. Taken from the active
/// text colour, whatever state the widget asking is in: a disabled widget's grey would stay.
inline QColor secondary(const QPalette& palette) {
    QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    text.setAlphaF(0.6f);
    return text;
}

}  // namespace ferrolink::Colors
