#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace ferrolink::records {

/// The number of threads work is spread over: the machine's cores, at least one.
unsigned machineThreads();

/// Calls `work(i)` once for every i in [0, count), on up to `threads` threads taking the next
/// index as they finish one (0: machineThreads()). `work` must not throw. While they run, the
/// calling thread calls `whileWaiting` every `interval`, and once more when all is done; the
/// calling thread does none of the work itself, so `whileWaiting` is never held up by it.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                       unsigned threads = 0, const std::function<void()>& whileWaiting = {},
                       std::chrono::milliseconds interval = std::chrono::milliseconds(100));

}  // namespace ferrolink::records
