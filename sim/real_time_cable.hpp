#pragma once

#include <cstddef>
#include <mutex>
#include <optional>

#include "link/serial_port.hpp"
#include "sim/real_time_clock.hpp"
#include "sim/simulated_cable.hpp"

namespace ferrolink::sim {

/// A simulated radio on a simulated cable that runs on a real clock, for the demo program: bytes
/// take their wire time in real time (scaled by the clock's speed), and a thread waiting for a
/// reply sleeps in the kernel until the next byte is due instead of polling.
///
/// The cable keeps the virtual clock of its SimulatedCable in step with the real one: before
/// every port call it moves it to the real now; a wait for input lets the simulated cable find
/// the instant the next byte arrives (or the deadline), then sleeps until the real clock gets
/// there.
///
/// The radio may be changed from another thread through withRadio() while a port is in use.
/// One port is meant to be open at a time.
class RealTimeCable {
public:
    /// `clock` must outlive the cable; it is also the clock the link runs on.
    RealTimeCable(SimulatedRadio radio, RealTimeClock& clock, WireTiming timing = {});
    RealTimeCable(const RealTimeCable&) = delete;
    RealTimeCable& operator=(const RealTimeCable&) = delete;
    ~RealTimeCable();

    /// Opens a port on this cable for any path. The cable must outlive its ports.
    PortOpener opener();

    /// Runs `action` on the radio while no port call is in progress.
    template <typename Action>
    auto withRadio(Action&& action) {
        std::lock_guard lock(mutex_);
        catchUp();
        return action(cable_.radio());
    }

    /// After a port session in which the radio stored block writes, the radio restarts by itself
    /// (a power cycle) `delay` after the port was closed, as a technician would restart it.
    /// Nothing: it keeps running until told otherwise.
    void setRestartAfterWrite(std::optional<Duration> delay);

    /// Every port opened from now on loses the cable once the radio has received `frames`
    /// requests on it: the radio hears nothing more and reads fail with EIO, as when the plug is
    /// pulled during a transfer. The next port finds the cable plugged in again. Nothing: the cable
    /// stays in.
    void setPullAfterRequests(std::optional<std::size_t> frames);

    /// Ports opened and closed so far.
    std::size_t portsOpened() const;
    std::size_t portsClosed() const;

private:
    friend class RealTimePort;

    /// Moves the simulated cable's clock to the real now and carries out a restart that is due.
    /// Called with the mutex held.
    void catchUp();

    RealTimeClock& clock_;
    SimulatedCable cable_;
    mutable std::mutex mutex_;
    std::optional<Duration> restartDelay_;
    std::optional<Duration> restartDue_;
    std::optional<std::size_t> pullAfter_;
};

}  // namespace ferrolink::sim
