#pragma once

#include <QObject>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ferrolink {

/// How a piece of background work ended: its value, or the description of what it threw.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::string failure;
    /// What the work threw; null when it returned.
    std::exception_ptr error = nullptr;
};

/// The value of background work that returns nothing.
struct Done {};

/// Runs the workspace's blocking work on one background thread at a time and hands what that
/// thread sends back to the interface thread (the thread this object was made on), in the order
/// it was sent. Results pass through a mutex of the standard library, so thread checkers see
/// every hand-over.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    BackgroundWork();
    /// Waits for the running work; what it sends afterwards is dropped.
    ~BackgroundWork() override;

    /// Runs `work` on a new background thread, then `apply` with its outcome on the interface
    /// thread. The caller keeps to one piece of work at a time.
    template <typename T>
    void run(std::function<T()> work, std::function<void(const Outcome<T>&)> apply) {
        auto finish = [this, apply](Outcome<T> outcome) {
            send([apply, outcome = std::move(outcome)] { apply(outcome); });
        };
        try {
            start([work = std::move(work), finish] {
                Outcome<T> outcome;
                try {
                    outcome.value = work();
                } catch (...) {
                    outcome.error = std::current_exception();
                    outcome.failure = describe(outcome.error);
                }
                finish(std::move(outcome));
            });
        } catch (...) {
            // No thread could be started: the work fails without having run.
            finish(Outcome<T>{std::nullopt, describe(std::current_exception()),
                              std::current_exception()});
        }
    }

    /// Runs `call` on the interface thread after everything sent before it. Safe on any thread.
    void send(std::function<void()> call);

    /// Waits until the running work has returned.
    void wait();

    /// The description of an exception: what() of a std::exception.
    static std::string describe(std::exception_ptr error);

private slots:
    void deliver();

private:
    void start(std::function<void()> work);

    std::thread thread_;
    std::mutex mutex_;
    std::deque<std::function<void()>> mailbox_;
};

}  // namespace ferrolink
