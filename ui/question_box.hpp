#pragma once

#include <QString>

class QWidget;

namespace ferrolink {

/// Asks `title` with `message` over `parent` in a warning box whose default answer is "Cancel";
/// true only when `goAhead` is pressed. Every line of the message is kept whole (a command in it
/// is never broken) and can be selected.
bool askGoAhead(QWidget* parent, const QString& title, const QString& message,
                const QString& goAhead);

}  // namespace ferrolink
