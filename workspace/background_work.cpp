#include "workspace/background_work.hpp"

#include <stdexcept>

namespace ferrolink {

BackgroundWork::BackgroundWork() = default;

BackgroundWork::~BackgroundWork() {
    wait();
}

void BackgroundWork::start(std::function<void()> work) {
    // The previous thread has sent its outcome already; it is at most returning.
    wait();
    thread_ = std::thread(std::move(work));
}

void BackgroundWork::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundWork::send(std::function<void()> call) {
    const std::lock_guard lock(mutex_);
    const bool wake = mailbox_.empty();
    mailbox_.push_back(std::move(call));
    // One wake-up per batch: deliver() empties the mailbox, including what arrives meanwhile. The
    // wake-up is invoked by name and posted under the mutex that deliver() takes, so the event Qt
    // makes for it, like the call itself, is handed over through that mutex.
    if (wake) {
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

void BackgroundWork::deliver() {
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex_);
            if (mailbox_.empty()) {
                return;
            }
            call = std::move(mailbox_.front());
            mailbox_.pop_front();
        }
        call();
    }
}

std::string BackgroundWork::describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "An unexpected error occurred.";
    }
}

}  // namespace ferrolink
