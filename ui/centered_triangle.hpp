#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <array>

namespace ferrolink {

/// The shape turning inside the busy indicator: an upright equilateral triangle inscribed in a
/// circle of radius 0.48 × the smaller side of a rectangle, about the rectangle's centre.
struct CenteredTriangle {
    /// The apex, then the lower right and the lower left corner.
    static std::array<QPointF, 3> vertices(const QRectF& rect);
    /// The closed path through the three vertices.
    static QPainterPath path(const QRectF& rect);
};

}  // namespace ferrolink
