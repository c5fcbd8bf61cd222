#pragma once

#include <QObject>
#include <functional>

namespace ferrolink {

/// Keeps a key from falling through a closing panel: for half a second after a dialog of the
/// program or the window's result panel closes, no key press, release or shortcut reaches
/// anything, so that a double press or an auto-repeat of the key that closed it does not act on
/// what lies beneath.
class KeyQuietPeriod : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 quietMilliseconds = 500;
    /// Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    /// Watches every dialog of the application while it lives.
    explicit KeyQuietPeriod(QObject* parent = nullptr);
    ~KeyQuietPeriod() override;

    /// Something that covered the window has just closed.
    void start();
    /// Whether keys are held back now.
    bool isQuiet() const;
    /// Replaces the steady clock (for tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Clock clock_;
    /// When the last panel or dialog closed; none yet when negative.
    qint64 closedAt_ = -1;
};

}  // namespace ferrolink
