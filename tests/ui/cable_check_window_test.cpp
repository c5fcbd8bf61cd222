// "Cable Check…": from "More" for the chosen cable, its checks with their marks, copyable as the
// command line prints them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "support/window_fixture.hpp"
#include "ui/advanced_section.hpp"
#include "ui/cable_check_window.hpp"
#include "ui/main_bar.hpp"
#include "workspace/cable_check_model.hpp"

namespace ferrolink {
namespace {

using test_support::waitUntil;
using test_support::WindowFixture;

// Looks through every top-level widget and returns the first visible CableCheckWindow, or nullptr
// when none is shown. A hidden window left over from an earlier one is skipped.
CableCheckWindow* openedCableCheck() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* check = qobject_cast<CableCheckWindow*>(widget); check && check->isVisible()) {
            return check;
        }
    }
    return nullptr;
}

// The entry is matched on its exact text, including the mnemonic ampersand and the ellipsis
// character. If the label is renamed, this returns nullptr and the test stops at its first
// assertion.
QAction* cableCheckAction(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->text() == QStringLiteral("&Cable Check\u2026")) {
            return action;
        }
    }
    return nullptr;
}

TEST(CableCheckWindow, ShowsTheChosenCablesChecksAndCopiesThem) {
    WindowFixture window;
    QAction* action = cableCheckAction(window.advanced().moreMenu());
    ASSERT_NE(action, nullptr);
    // The action stays disabled until a cable is picked, because the check needs a device to run
    // against.
    EXPECT_FALSE(action->isEnabled()) << "no cable chosen yet";
    ASSERT_TRUE(window.choose(window.bar().cablePicker(), QStringLiteral("ttyUSB0")));
    ASSERT_TRUE(action->isEnabled());

    action->trigger();
    CableCheckWindow* check = openedCableCheck();
    ASSERT_NE(check, nullptr);
    // Waits until the model says the check is finished before reading the summary and the list,
    // which could otherwise still be incomplete.
    ASSERT_TRUE(waitUntil([&] { return !check->model().isChecking(); }));
    EXPECT_EQ(check->summary().text(), "Every check passed.");
    ASSERT_EQ(check->checks().count(), 1);
    EXPECT_TRUE(check->checks().item(0)->text().startsWith("Radio ZP5K answers ("));

    check->copyButton().click();
    // The copied text puts the device path on the first line, then each check on its own line with
    // two spaces of indent and its mark.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        QStringLiteral("/dev/ttyUSB0\n  \u2714 Radio ZP5K answers (")));
    check->close();
}

}  // namespace
}  // namespace ferrolink
