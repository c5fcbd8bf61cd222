// Every control that takes the keyboard focus shows it: in each state a technician meets, each
// focusable control of the window (and of Fleet Records) is drawn differently with the focus
// than without it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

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

/// Grabs `control` without the focus and with it, given as the keyboard gives it; they must
/// differ.
void expectFocusShows(QWidget& control, QWidget* elsewhere) {
    const QString name = control.objectName().isEmpty()
                             ? QString::fromLatin1(control.metaObject()->className())
                             : control.objectName();
    SCOPED_TRACE(name.toStdString() + " " + control.accessibleName().toStdString());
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
    EXPECT_NE(with, without);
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
