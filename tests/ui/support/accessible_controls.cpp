/*
 * Looks up controls through Qt's accessibility tree instead of widget pointers. findAccessible
 * takes the root's interface and searches it depth-first, and pressAccessible then runs the found
 * control's press or toggle action. A node that is invalid or invisible ends the search of its
 * whole subtree, so only controls on show are found.
 */
#include "support/accessible_controls.hpp"

#include <algorithm>

namespace ferrolink {

namespace {

/// Whether `node` is called `name`: by its own name, or, for a control whose name is its value
/// (a picker on Linux), by the label that labels it.
bool isCalled(QAccessibleInterface* node, const QString& name) {
    if (node->text(QAccessible::Name) == name) {
        return true;
    }
    const auto labels = node->relations(QAccessible::Label);
    return std::any_of(labels.begin(), labels.end(), [&](const auto& relation) {
        return relation.first && relation.first->text(QAccessible::Name) == name;
    });
}

QAccessibleInterface* search(QAccessibleInterface* node, const QString& name,
                             std::optional<QAccessible::Role> role, int depth) {
    // Returning here for an invisible node also skips all of its children, and a depth past 64
    // stops the recursion. The first match in pre-order, the node before its children, wins.
    if (!node || !node->isValid() || node->state().invisible || depth > 64) {
        return nullptr;
    }
    if (isCalled(node, name) && (!role || node->role() == *role)) {
        return node;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (auto* found = search(node->child(i), name, role, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

QAccessibleInterface* findAccessible(QObject* root, const QString& name,
                                     std::optional<QAccessible::Role> role) {
    // With no role given, a node matches by name alone, whatever kind of control it is.
    return search(QAccessible::queryAccessibleInterface(root), name, role, 0);
}

bool pressAccessible(QObject* root, const QString& name) {
    QAccessibleInterface* control = findAccessible(root, name);
    if (!control || control->state().disabled) {
        return false;
    }
    QAccessibleActionInterface* actions = control->actionInterface();
    if (!actions) {
        return false;
    }
    const QStringList names = actions->actionNames();
    // Press is tried before toggle. A control offering neither returns false without acting.
    for (const QString& action :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        if (names.contains(action)) {
            actions->doAction(action);
            return true;
        }
    }
    return false;
}

}  // namespace ferrolink
