#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/link_context.hpp"
#include "link/serial_port.hpp"
#include "sim/simulated_radio.hpp"
#include "sim/virtual_clock.hpp"
#include "sim/wire.hpp"

namespace ferrolink::sim {

/// A simulated radio on a simulated cable, in virtual time. Hands out ports (through opener() or
/// context()) whose bytes reach the radio after their wire time; the radio's replies become
/// readable byte by byte at the wire rate after its turnaround. Nothing happens in real time:
/// waitForInput() (which, like a terminal's minimum input count, waits for as many bytes as it
/// is asked) and sleeps move the virtual clock, so a 6-second timeout costs no real time, and
/// the same inputs give the same run.
///
/// Port faults come from radio().faults().port; a pulled cable makes every read fail with EIO.
/// One port is meant to be open at a time; all ports share the one cable.
class SimulatedCable {
public:
    explicit SimulatedCable(SimulatedRadio radio, WireTiming timing = {});
    explicit SimulatedCable(RadioModel model, WireTiming timing = {});
    SimulatedCable(const SimulatedCable&) = delete;
    SimulatedCable& operator=(const SimulatedCable&) = delete;
    ~SimulatedCable();

    SimulatedRadio& radio() { return radio_; }
    VirtualClock& clock() { return clock_; }
    const WireTiming& timing() const { return timing_; }

    /// Opens a port on this cable for any path; throws NorixSerialError::openFailed with the
    /// platform's text when the fault plan says the open fails. The cable must outlive the port.
    PortOpener opener();
    /// A link context with this cable's opener and clock, and `backupFolder`.
    LinkContext context(std::filesystem::path backupFolder = {});

    std::size_t portsOpened() const { return opened_; }
    std::size_t portsClosed() const { return closed_; }
    /// Paths passed to the opener, in order (failed opens included).
    const std::vector<std::string>& openedPaths() const { return paths_; }
    /// Each setModemLines() call's argument, in order.
    const std::vector<bool>& modemLineCalls() const { return modemCalls_; }
    /// Bytes the program wrote and bytes the radio sent, over all ports.
    std::size_t bytesToRadio() const { return bytesToRadio_; }
    std::size_t bytesFromRadio() const { return bytesFromRadio_; }

private:
    friend class SimulatedPort;

    struct Chunk {
        Duration start{};
        Bytes bytes;
        std::size_t done = 0;
        /// The time byte `index` has fully crossed the wire.
        Duration arrival(std::size_t index, Duration byteTime) const;
        /// How many of the bytes have fully crossed the wire by `instant`.
        std::size_t arrivedBy(Duration instant, Duration byteTime) const;
    };

    /// Hands the radio every byte that has arrived by `until` and schedules its replies.
    void deliver(Duration until);
    Duration nextUpstreamArrival() const;
    /// When the `count`th byte not yet read will have arrived, or never when the radio has not
    /// sent that many.
    Duration unreadArrival(std::size_t count) const;
    /// Bytes that have arrived and are not yet read.
    std::size_t readable();

    // Port operations.
    IoResult write(const std::uint8_t* from, std::size_t count);
    IoResult read(std::uint8_t* into, std::size_t capacity);
    bool waitForInput(Duration limit, std::size_t count);
    void flush();
    void portClosed() { ++closed_; }

    SimulatedRadio radio_;
    VirtualClock clock_;
    WireTiming timing_;
    std::deque<Chunk> upstream_;
    std::deque<Chunk> downstream_;
    Duration upstreamFree_{};
    Duration downstreamFree_{};
    std::size_t opened_ = 0;
    std::size_t closed_ = 0;
    std::vector<std::string> paths_;
    std::vector<bool> modemCalls_;
    std::size_t bytesToRadio_ = 0;
    std::size_t bytesFromRadio_ = 0;
};

}  // namespace ferrolink::sim
