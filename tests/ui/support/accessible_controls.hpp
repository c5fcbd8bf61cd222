#pragma once

#include <QAccessible>
#include <QString>
#include <optional>

class QObject;

namespace ferrolink {

/// Finds controls as a screen reader does: through the accessibility interface, among the
/// visible ones under `root` (a widget or window), by their accessible name or by the label
/// that labels them (on Linux a picker's accessible name is its current entry, and its purpose
/// is its label's).
QAccessibleInterface* findAccessible(QObject* root, const QString& name,
                                     std::optional<QAccessible::Role> role = std::nullopt);

/// Presses the visible control named `name` under `root` with its press (or toggle) action; false
/// when there is no such control or it is disabled.
bool pressAccessible(QObject* root, const QString& name);

}  // namespace ferrolink
