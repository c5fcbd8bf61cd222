/*
 * Works out the triangle's corners from the rectangle's centre and smaller side; `path` joins the
 * same corners into a closed shape.
 */
#include "ui/centered_triangle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ferrolink {

std::array<QPointF, 3> CenteredTriangle::vertices(const QRectF& rect) {
    const QPointF c = rect.center();
    const double r = 0.48 * std::min(rect.width(), rect.height());
    // halfBase = r·cos 30°. For a 100×50 rectangle: r = 24 and halfBase ≈ 20.78, so the apex sits
    // 24 above the centre and the base 12 below it.
    const double halfBase = r * std::cos(std::numbers::pi / 6);
    return {QPointF(c.x(), c.y() - r), QPointF(c.x() + halfBase, c.y() + r / 2),
            QPointF(c.x() - halfBase, c.y() + r / 2)};
}

QPainterPath CenteredTriangle::path(const QRectF& rect) {
    const auto corners = vertices(rect);
    QPainterPath path(corners[0]);
    path.lineTo(corners[1]);
    path.lineTo(corners[2]);
    path.closeSubpath();
    return path;
}

}  // namespace ferrolink
