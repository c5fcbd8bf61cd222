// Every control that takes the keyboard focus shows it: in each state a technician meets, each
// focusable control of the window (and of Fleet Records) is drawn with a clear frame when it has
// the focus, not a faint tint.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <cstdlib>

#include "support/window_fixture.hpp"
#include "ui/window_actions.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

/// The controls of `window` that Tab can reach now.
QList<QWidget*> focusStops(QWidget& window) {
    QList<QWidget*> stops;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() == &window && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisible() && widget->isEnabled() && widget->focusProxy() == nullptr) {
            stops.push_back(widget);
        }
    }
    return stops;
}

/// How clearly `with` differs from `without`: the pixels changed by at least a quarter of the
/// colour range in one of their channels, over the perimeter of the rectangle they lie in. That is
/// about the width in pixels of a frame drawn around that rectangle: the platform style's
/// one-pixel tint of a button's outline gives about 1, a ring of the highlight 2 pixels wide 2.
double frameWidth(const QImage& with, const QImage& without) {
    const QImage a = with.convertToFormat(QImage::Format_RGB32);
    const QImage b = without.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        return 0;
    }
    constexpr int clear = 64;
    int changed = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) >= clear || std::abs(qGreen(p) - qGreen(q)) >= clear ||
                std::abs(qBlue(p) - qBlue(q)) >= clear) {
                ++changed;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box.isEmpty() ? 0 : changed / (2.0 * (box.width() + box.height()));
}

/// Grabs `control` without the focus and with it, given as the keyboard gives it: the focus must
/// show as a clear frame, at least one and a half pixels wide.
void expectFocusShows(QWidget& control, QWidget* elsewhere) {
    const QString name = control.objectName().isEmpty()
                             ? QString::fromLatin1(control.metaObject()->className())
                             : control.objectName();
    SCOPED_TRACE(name.toStdString() + " " + control.accessibleName().toStdString() + " " +
                 control.property("text").toString().toStdString());
    if (elsewhere) {
        elsewhere->setFocus();
    } else {
        control.clearFocus();
    }
    QTest::qWait(20);
    ASSERT_FALSE(control.hasFocus());
    const QImage without = control.grab().toImage();
    control.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control.setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    ASSERT_TRUE(control.hasFocus());
    const QImage with = control.grab().toImage();
    EXPECT_GE(frameWidth(with, without), 1.5);
}

void expectEveryStopShowsFocus(QWidget& window) {
    const QList<QWidget*> stops = focusStops(window);
    ASSERT_FALSE(stops.isEmpty());
    for (QWidget* control : stops) {
        QWidget* elsewhere = control == stops.front() ? stops.back() : stops.front();
        expectFocusShows(*control, elsewhere == control ? nullptr : elsewhere);
    }
}

TEST(FocusDrawing, EveryControlShowsItsFocusInEachState) {
    WindowFixture w;
    w.view().setAdvancedExpanded(true);
    {
        SCOPED_TRACE("nothing chosen");
        expectEveryStopShowsFocus(w.window());
    }
    w.readAndProgram();
    {
        SCOPED_TRACE("\"Complete\" over the window");
        expectEveryStopShowsFocus(w.window());
    }
    w.type(Qt::Key_Return);
    {
        SCOPED_TRACE("a write to verify later");
        ASSERT_TRUE(w.advanced().verifyButton().isVisible());
        expectEveryStopShowsFocus(w.window());
    }
    w.view().actions().action(Command::fleetRecords).trigger();
    QDialog* records = w.window().findChild<QDialog*>(QStringLiteral("fleetRecordsWindow"));
    ASSERT_TRUE(records);
    ASSERT_TRUE(QTest::qWaitForWindowActive(records));
    {
        SCOPED_TRACE("Fleet Records");
        expectEveryStopShowsFocus(*records);
    }
    records->close();
}

}  // namespace
}  // namespace ferrolink
