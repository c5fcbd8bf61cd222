/*
 * Spreads an index range over worker threads that share one atomic counter. Each worker claims the
 * next index until the range runs out, then counts itself off under the mutex. The calling thread
 * waits on the condition variable meanwhile, waking each interval to call the progress callback.
 */
#include "records/parallel_work.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ferrolink::records {

unsigned machineThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                       unsigned threads, const std::function<void()>& whileWaiting,
                       std::chrono::milliseconds interval) {
    if (threads == 0) {
        threads = machineThreads();
    }
    // No more threads than items. With count 0, no worker starts, running is 0, and the wait
    // returns at once.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = threads;
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The atomic post-increment hands each index to exactly one thread.
            for (std::size_t i = next++; i < count; i = next++) {
                work(i);
            }
            const std::lock_guard lock(mutex);
            --running;
            finished.notify_one();
        });
    }
    {
        std::unique_lock lock(mutex);
        // wait_for returns false on each timeout while workers run. The lock is dropped around
        // whileWaiting so that finishing workers can decrement running.
        while (!finished.wait_for(lock, interval, [&] { return running == 0; })) {
            if (whileWaiting) {
                lock.unlock();
                whileWaiting();
                lock.lock();
            }
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (whileWaiting) {
        whileWaiting();
    }
}

}  // namespace ferrolink::records
