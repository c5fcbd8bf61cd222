/*
 * Swallows keyboard events across the application for quietMilliseconds after a top-level dialog
 * hides. As an application-wide event filter it calls start() on each such dialog's Hide event,
 * which stamps the clock, and isQuiet() compares the clock against that stamp.
 */
#include "ui/key_quiet_period.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>

namespace ferrolink {

namespace {

// Started on the first call and shared by every instance, so all readings count from one origin.
qint64 steadyMilliseconds() {
    static QElapsedTimer since;
    if (!since.isValid()) {
        since.start();
    }
    return since.elapsed();
}

bool isKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
}

}  // namespace

KeyQuietPeriod::KeyQuietPeriod(QObject* parent) : QObject(parent), clock_(steadyMilliseconds) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

KeyQuietPeriod::~KeyQuietPeriod() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

void KeyQuietPeriod::start() {
    closedAt_ = clock_();
}

bool KeyQuietPeriod::isQuiet() const {
    // Before any start() closedAt_ stays -1 and nothing is held back; closed at 1000, keys are
    // swallowed through 1499 and pass again at 1500.
    return closedAt_ >= 0 && clock_() - closedAt_ < quietMilliseconds;
}

bool KeyQuietPeriod::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
        const auto* dialog = qobject_cast<const QDialog*>(watched);
        if (dialog && dialog->isWindow()) {
            start();
        }
    } else if (isKey(type) && isQuiet()) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ferrolink
