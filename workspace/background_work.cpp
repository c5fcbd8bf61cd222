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
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        wake = mailbox_.empty();
        mailbox_.push_back(std::move(call));
    }
    // One wake-up per batch: deliver() empties the mailbox, including what arrives meanwhile.
    // It is invoked by name, so nothing of the call itself crosses the threads outside the mutex.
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
