#include "ui/centered_triangle.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ferrolink {
namespace {

struct TriangleCase {
    const char* name;
    QRectF rect;
    std::array<QPointF, 3> vertices;
};

// r = 0.48 × the smaller side; the apex at (cx, cy − r), the base corners at
// (cx ± r·cos 30°, cy + r/2). cos 30° = 0.8660254.
class CenteredTriangleTest : public testing::TestWithParam<TriangleCase> {};

INSTANTIATE_TEST_SUITE_P(
    Rectangles, CenteredTriangleTest,
    testing::Values(
        // The busy indicator's 86 by 86 area: r = 41.28.
        TriangleCase{
            "Indicator",
            QRectF(0, 0, 86, 86),
            {QPointF(43, 1.72), QPointF(43 + 35.749529, 63.64), QPointF(43 - 35.749529, 63.64)}},
        // Wider than high: the height sets r = 48, centred at (150, 50) after the offset.
        TriangleCase{"Wide",
                     QRectF(50, 0, 200, 100),
                     {QPointF(150, 2), QPointF(150 + 41.569219, 74), QPointF(150 - 41.569219, 74)}},
        // Higher than wide: the width sets r = 4.8.
        TriangleCase{"Tall",
                     QRectF(-5, 10, 10, 40),
                     {QPointF(0, 25.2), QPointF(4.156922, 32.4), QPointF(-4.156922, 32.4)}},
        // Empty: every vertex at the centre.
        TriangleCase{"Empty", QRectF(7, 9, 0, 0), {QPointF(7, 9), QPointF(7, 9), QPointF(7, 9)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CenteredTriangleTest, Vertices) {
    const auto vertices = CenteredTriangle::vertices(GetParam().rect);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(vertices[i].x(), GetParam().vertices[i].x(), 1e-5) << "vertex " << i;
        EXPECT_NEAR(vertices[i].y(), GetParam().vertices[i].y(), 1e-5) << "vertex " << i;
    }
}

TEST(CenteredTriangle, PathIsTheClosedTriangle) {
    const QRectF rect(0, 0, 86, 86);
    const QPainterPath path = CenteredTriangle::path(rect);
    const auto vertices = CenteredTriangle::vertices(rect);
    ASSERT_EQ(path.elementCount(), 4);  // move, two lines, the line back to the start
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QPointF(path.elementAt(i)), vertices[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(QPointF(path.elementAt(3)), vertices[0]);
    // Equilateral.
    const auto side = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    EXPECT_NEAR(side(vertices[0], vertices[1]), side(vertices[1], vertices[2]), 1e-9);
    EXPECT_NEAR(side(vertices[1], vertices[2]), side(vertices[2], vertices[0]), 1e-9);
}

}  // namespace
}  // namespace ferrolink
