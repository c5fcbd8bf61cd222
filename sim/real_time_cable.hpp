#pragma once

#include <cstddef>
#include <mutex>
#include <optional>

#include "link/serial_port.hpp"
#include "sim/real_time_clock.hpp"
#include "sim/simulated_cable.hpp"

namespace ferrolink::sim {

/// A simulated radio on a simulated cable, paced by a real clock, for the demo program: bytes
/// take their wire time in real time (scaled by the real clock's speed), and a thread waiting for
/// a reply sleeps in the kernel until the next byte is due instead of polling.
///
/// The link runs on the cable's own clock(), the virtual time of its SimulatedCable. Opening a
/// port brings that time up to the real clock; from then on it moves only as bytes cross the
/// wire and as the link sleeps, and every wait sleeps until the real clock has caught up with
/// it. A thread that wakes late therefore makes the transfer slower, never a reply late: the
/// link's deadlines are kept as on an idle machine.
///
/// The radio may be changed from another thread through withRadio() while a port is in use.
/// One port is meant to be open at a time.
class RealTimeCable {
public:
    /// `pace` must outlive the cable.
    RealTimeCable(SimulatedRadio radio, RealTimeClock& pace, WireTiming timing = {});
    RealTimeCable(const RealTimeCable&) = delete;
    RealTimeCable& operator=(const RealTimeCable&) = delete;
    ~RealTimeCable();

    /// Opens a port on this cable for any path. The cable must outlive its ports.
    PortOpener opener();
    /// The clock the link must use with this cable's ports.
    Clock& clock() { return clock_; }

    /// Runs `action` on the radio while no port call is in progress.
    template <typename Action>
    auto withRadio(Action&& action) {
        std::lock_guard lock(mutex_);
        restartIfDue();
        return action(cable_.radio());
    }

    /// After a port session in which the radio stored block writes, the radio restarts by itself
    /// (a power cycle) `delay` of the real clock after the port was closed, as a technician would
    /// restart it. Nothing: it keeps running until told otherwise.
    void setRestartAfterWrite(std::optional<Duration> delay);

    /// Every port opened from now on loses the cable once the radio has received `frames`
    /// requests on it: the radio hears nothing more and reads fail with EIO, as when the plug is
    /// pulled during a transfer. The next port finds the cable plugged in again. Nothing: the
    /// cable stays in.
    void setPullAfterRequests(std::optional<std::size_t> frames);

    /// Ports opened and closed so far.
    std::size_t portsOpened() const;
    std::size_t portsClosed() const;

private:
    friend class RealTimePort;

    /// The cable's virtual time, paced by the real clock.
    class PacedClock final : public Clock {
    public:
        explicit PacedClock(RealTimeCable& cable) : cable_(cable) {}
        Duration now() override;
        void sleep(Duration duration) override;
        WallTime wallTime() override;

    private:
        RealTimeCable& cable_;
    };

    /// Sleeps until the real clock has reached `instant` of the cable's time.
    void pace(Duration instant);
    /// Carries out a restart that is due. Called with the mutex held.
    void restartIfDue();

    RealTimeClock& pace_;
    SimulatedCable cable_;
    PacedClock clock_{*this};
    mutable std::mutex mutex_;
    std::optional<Duration> restartDelay_;
    std::optional<Duration> restartDue_;
    std::optional<std::size_t> pullAfter_;
};

}  // namespace ferrolink::sim
