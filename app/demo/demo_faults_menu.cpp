/*
 * Builds the "Demo faults" menu: three checkable actions, each switching one DemoCables fault on
 * or off for every cable.
 */
#include "app/demo/demo_faults_menu.hpp"

#include "app/demo/demo_cables.hpp"

namespace ferrolink::demo {

namespace {

void addFault(QMenu& menu, const QString& label, const QString& help,
              std::function<void(bool)> apply) {
    QAction* action = menu.addAction(label);
    action->setCheckable(true);
    action->setToolTip(help);
    action->setStatusTip(help);
    // toggled passes the new checked state to apply, and the menu as context object ends the
    // connection when the menu is destroyed. The lambdas hold cables by reference; in DemoWindow
    // the menu dies with the window inside app_, which is destroyed before cables_.
    QObject::connect(action, &QAction::toggled, &menu, std::move(apply));
}

}  // namespace

QMenu* makeDemoFaultsMenu(DemoCables& cables, QWidget* parent) {
    // The menu belongs to parent, which deletes it.
    auto* menu = new QMenu(QStringLiteral("Demo faults"), parent);
    menu->setToolTipsVisible(true);
    addFault(*menu, QStringLiteral("Radio not answering"),
             QStringLiteral("The simulated radios stay silent: a read fails at the connection."),
             [&cables](bool on) { cables.setRadiosSilent(on); });
    addFault(*menu, QStringLiteral("Cable pulled during a transfer"),
             QStringLiteral("Every read or write loses its cable part of the way through."),
             [&cables](bool on) { cables.setCablePulledDuringTransfers(on); });
    addFault(*menu, QStringLiteral("Another radio attached"),
             QStringLiteral("A radio with another serial number answers: programming after a "
                            "read of the first one is refused."),
             [&cables](bool on) { cables.setAnotherRadioAttached(on); });
    return menu;
}

}  // namespace ferrolink::demo
