/*
 * Tests the working indicator on its own: its accessible name and progress-bar value, the block
 * count text, the orange ring drawn for progress, and turning that follows visibility. The ring is
 * judged from a rendered image, by the share of pixels in an orange colour range as progress goes
 * from empty to half to full.
 */
#include "ui/working_indicator.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPainter>

namespace ferrolink {
namespace {

/// Share of the indicator's pixels that are mostly orange.
double orangeShare(WorkingIndicator& indicator) {
    // The white background falls outside the orange test, whose blue must be under 60, so only
    // drawn pixels count.
    QImage image(indicator.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    indicator.render(&image);
    int orange = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            orange += c.red() > 230 && c.green() > 120 && c.green() < 175 && c.blue() < 60;
        }
    }
    // The share is of the whole widget; at the 132 by 132 size checked below, that is out of 17424
    // pixels.
    return static_cast<double>(orange) / (image.width() * image.height());
}

TEST(WorkingIndicator, AnnouncesTheActivityInProgress) {
    WorkingIndicator indicator;
    indicator.setActivity(QStringLiteral("Reading"));
    EXPECT_EQ(indicator.size(), QSize(132, 132));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&indicator);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Reading in progress");
    indicator.setActivity(QStringLiteral("Verifying"));
    EXPECT_EQ(accessible->text(QAccessible::Name), "Verifying in progress");
}

TEST(WorkingIndicator, IsAProgressBarForScreenReaders) {
    WorkingIndicator indicator;
    indicator.setActivity(QStringLiteral("Writing"));
    indicator.setProgress(312, 630);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&indicator);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 312);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 630);
    EXPECT_EQ(accessible->text(QAccessible::Value), "312 / 630");
}

TEST(WorkingIndicator, CountsBlocksOnlyWhenThereAreBlocks) {
    WorkingIndicator indicator;
    // Before any total is set, and again at 0 of 0, the text is empty rather than "0 / 0".
    EXPECT_EQ(indicator.countText(), "");
    indicator.setProgress(312, 650);
    EXPECT_EQ(indicator.countText(), "312 / 650");
    indicator.setProgress(0, 0);
    EXPECT_EQ(indicator.countText(), "");
}

TEST(WorkingIndicator, RingFillsAsBlocksComplete) {
    WorkingIndicator indicator;
    indicator.setProgress(0, 630);
    const double empty = orangeShare(indicator);
    indicator.setProgress(315, 630);
    const double half = orangeShare(indicator);
    indicator.setProgress(630, 630);
    const double full = orangeShare(indicator);
    // Only the order is checked, so the exact ring geometry can change without breaking the test.
    EXPECT_LT(empty, half);
    EXPECT_LT(half, full);
}

TEST(WorkingIndicator, TurnsOnlyWhileShown) {
    WorkingIndicator indicator;
    // Not shown yet, so not turning; show and hide then switch it each way.
    EXPECT_FALSE(indicator.isTurning());
    indicator.show();
    EXPECT_TRUE(indicator.isTurning());
    indicator.hide();
    EXPECT_FALSE(indicator.isTurning());
}

}  // namespace
}  // namespace ferrolink
