#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "sim/simulated_radio.hpp"
#include "sim/wire.hpp"

namespace ferrolink::sim {

/// What crossed a pseudo-terminal's simulated wire in a session.
struct WireCount {
    std::size_t bytesToRadio = 0;
    std::size_t bytesFromRadio = 0;

    /// The time these bytes need at 115200 baud 8N2: the least a strictly alternating
    /// conversation of them can take.
    Duration wireTime() const { return sim::wireTime(bytesToRadio + bytesFromRadio); }
};

/// A simulated radio behind a real pseudo-terminal, in real time, on its own thread: the program
/// opens slavePath() like any serial device. Request bytes count as arrived one wire time per
/// byte after they were seen; each reply starts the moment its request has fully arrived (no
/// turnaround) and is paced at 115200 baud 8N2. A pseudo-terminal refuses the modem-control calls,
/// so the DTR/RTS pulse of a real cable cannot be made on it.
///
/// The serving thread's CPU time is the simulator's, not the program's: measure the program's
/// with the calling thread's CPU clock (CLOCK_THREAD_CPUTIME_ID).
///
/// Reply faults of the radio's plan apply (a split's pause is real time); the port faults and the
/// pulled cable do not.
class PtyRadio {
public:
    /// How the serving thread waits. `sleep` parks it in the kernel between events; `spin` keeps
    /// it polling without a pause, so that neither the moment a request arrives nor the moment a
    /// reply byte is due is late by a thread wake-up. Benchmarks spin, to measure the program's
    /// overhead and not the simulator's; spinning takes one core for the radio's whole life.
    enum class Waiting { sleep, spin };

    /// Opens the pair and starts serving; throws std::system_error when no pseudo-terminal can be
    /// had.
    explicit PtyRadio(SimulatedRadio radio, Waiting waiting = Waiting::sleep);
    ~PtyRadio();
    PtyRadio(const PtyRadio&) = delete;
    PtyRadio& operator=(const PtyRadio&) = delete;

    /// The device to open, e.g. "/dev/pts/7".
    const std::string& slavePath() const { return slavePath_; }

    /// Runs `action` on the radio while the serving thread keeps off it.
    template <typename Action>
    auto withRadio(Action&& action) {
        std::lock_guard lock(mutex_);
        return action(radio_);
    }

    /// Bytes moved since the start or the last reset.
    WireCount wireCount() const;
    void resetWireCount();

    /// Stops the thread and closes the pair; also done by the destructor.
    void stop();

private:
    void serve();

    SimulatedRadio radio_;
    Waiting waiting_;
    std::mutex mutex_;
    int master_ = -1;
    int slaveKeeper_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string slavePath_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> toRadio_{0};
    std::atomic<std::size_t> fromRadio_{0};
    std::thread thread_;
};

}  // namespace ferrolink::sim
