/*
 * Moves bytes between the program's ports and a SimulatedRadio in virtual time, through two queues
 * of timed chunks: upstream_ holds what the program wrote and downstream_ holds what the radio
 * sent. Each chunk has a start time and becomes visible one byte time per byte, counted by done.
 * deliver() is the single step that feeds arrived upstream bytes to the radio and schedules its
 * emissions downstream, so write(), read(), waitForInput() and flush() all call it with the
 * current virtual time before looking at the queues. waitForInput() is the only place the clock is
 * moved forward.
 */
#include "sim/simulated_cable.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "link/norix_serial_error.hpp"

namespace ferrolink::sim {

namespace {

// Sentinel for "no such event", so std::min in waitForInput() ignores it.
constexpr Duration never = Duration::max();

}  // namespace

/// A port on the simulated cable. Closing it (destroying it) is counted by the cable.
class SimulatedPort final : public SerialPort {
public:
    explicit SimulatedPort(SimulatedCable& cable) : cable_(cable) {}
    // Runs on every destruction, so portsClosed() counts each port once however it ends.
    ~SimulatedPort() override { cable_.portClosed(); }

    int applyLineSettings() override { return cable_.radio_.faults().port.lineSettingsError; }
    // The call is recorded before the fault is returned, so failed calls appear in
    // modemLineCalls() too.
    int setModemLines(bool asserted) override {
        cable_.modemCalls_.push_back(asserted);
        return cable_.radio_.faults().port.modemLinesError;
    }
    void flush() override { cable_.flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        return cable_.read(into, capacity);
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        return cable_.write(from, count);
    }
    bool waitForInput(Duration limit, std::size_t count) override {
        return cable_.waitForInput(limit, count);
    }

private:
    SimulatedCable& cable_;
};

Duration SimulatedCable::Chunk::arrival(std::size_t index, Duration byteTime) const {
    // Byte 0 lands one byte time after start: start 10 ms, byteTime 1 ms, index 2 gives 13 ms.
    return start + byteTime * static_cast<Duration::rep>(index + 1);
}

std::size_t SimulatedCable::Chunk::arrivedBy(Duration instant, Duration byteTime) const {
    // With no wire time every byte lands at start itself.
    if (byteTime <= Duration::zero()) {
        return instant < start ? 0 : bytes.size();
    }
    if (instant < start) {
        return 0;
    }
    // Rounds down, matching arrival(): start 10 ms, byteTime 1 ms, instant 12.5 ms gives 2 bytes.
    return std::min(bytes.size(), static_cast<std::size_t>((instant - start) / byteTime));
}

SimulatedCable::SimulatedCable(SimulatedRadio radio, WireTiming timing)
    : radio_(std::move(radio)), timing_(timing) {}

SimulatedCable::SimulatedCable(RadioModel model, WireTiming timing)
    : SimulatedCable(SimulatedRadio(model), timing) {}

SimulatedCable::~SimulatedCable() = default;

PortOpener SimulatedCable::opener() {
    return [this](const std::string& path) -> std::unique_ptr<SerialPort> {
        // The path is recorded before the fault check, so failed opens are listed as well; opened_
        // counts only successful ones.
        paths_.push_back(path);
        if (const int error = radio_.faults().port.openError) {
            throw NorixSerialError::openFailed(std::strerror(error));
        }
        ++opened_;
        return std::make_unique<SimulatedPort>(*this);
    };
}

LinkContext SimulatedCable::context(std::filesystem::path backupFolder) {
    // The context holds a pointer to clock_, so the cable must outlive it.
    return LinkContext{opener(), &clock_, std::move(backupFolder), {}};
}

void SimulatedCable::deliver(Duration until) {
    const Duration byteTime = timing_.byteTime;
    while (!upstream_.empty()) {
        Chunk& chunk = upstream_.front();
        const std::size_t arrived = chunk.arrivedBy(until, byteTime);
        // Upstream chunks are laid end to end on the wire, so if the front chunk has nothing new,
        // no later one has either.
        if (arrived <= chunk.done) {
            return;
        }
        const std::size_t from = chunk.done;
        chunk.done = arrived;
        // With the cable pulled the bytes are still marked as done but never reach the radio.
        if (!radio_.cablePulled()) {
            auto emissions = radio_.receive(chunk.bytes.data() + from, arrived - from);
            for (auto& emission : emissions) {
                // The time the byte that completed the request landed; inputEnd counts from
                // `from`, and a zero is treated as 1.
                const Duration requestEnd =
                    chunk.arrival(from + std::max<std::size_t>(emission.inputEnd, 1) - 1, byteTime);
                // Replies queue behind earlier ones and never overlap: request end 20 ms,
                // turnaround 5 ms and downstream free at 22 ms give a start of 25 ms.
                const Duration start =
                    std::max(requestEnd + timing_.turnaround, downstreamFree_) + emission.pause;
                downstreamFree_ =
                    start + byteTime * static_cast<Duration::rep>(emission.bytes.size());
                bytesFromRadio_ += emission.bytes.size();
                downstream_.push_back({start, std::move(emission.bytes), 0});
            }
        }
        if (chunk.done == chunk.bytes.size()) {
            upstream_.pop_front();
        }
    }
}

Duration SimulatedCable::nextUpstreamArrival() const {
    return upstream_.empty() ? never
                             : upstream_.front().arrival(upstream_.front().done, timing_.byteTime);
}

Duration SimulatedCable::unreadArrival(std::size_t count) const {
    std::size_t before = 0;
    for (const auto& chunk : downstream_) {
        const std::size_t unread = chunk.bytes.size() - chunk.done;
        if (before + unread >= count) {
            return chunk.arrival(chunk.done + (count - before) - 1, timing_.byteTime);
        }
        before += unread;
    }
    return never;
}

std::size_t SimulatedCable::readable() {
    const Duration now = clock_.now();
    std::size_t count = 0;
    for (const auto& chunk : downstream_) {
        const std::size_t arrived = chunk.arrivedBy(now, timing_.byteTime);
        count += arrived - std::min(arrived, chunk.done);
        if (arrived < chunk.bytes.size()) {
            break;
        }
    }
    return count;
}

IoResult SimulatedCable::write(const std::uint8_t* from, std::size_t count) {
    if (radio_.faults().port.writeStalls) {
        return {-1, EAGAIN};
    }
    deliver(clock_.now());
    if (count == 0) {
        return {0, 0};
    }
    // Writes never block; a write issued while an earlier one is still on the wire starts when
    // that one ends.
    const Duration start = std::max(clock_.now(), upstreamFree_);
    upstreamFree_ = start + timing_.byteTime * static_cast<Duration::rep>(count);
    upstream_.push_back({start, Bytes(from, from + count), 0});
    bytesToRadio_ += count;
    return {static_cast<std::ptrdiff_t>(count), 0};
}

IoResult SimulatedCable::read(std::uint8_t* into, std::size_t capacity) {
    const Duration now = clock_.now();
    deliver(now);
    // Checked after deliver() and before copying, so bytes already received cannot be read once
    // the cable is pulled.
    if (radio_.cablePulled()) {
        return {-1, EIO};
    }
    std::size_t copied = 0;
    while (!downstream_.empty() && copied < capacity) {
        Chunk& chunk = downstream_.front();
        const std::size_t arrived = chunk.arrivedBy(now, timing_.byteTime);
        const std::size_t take =
            std::min(arrived - std::min(arrived, chunk.done), capacity - copied);
        std::memcpy(into + copied, chunk.bytes.data() + chunk.done, take);
        copied += take;
        chunk.done += take;
        if (chunk.done < chunk.bytes.size()) {
            // A chunk still arriving, or not yet fully read, ends the copy, because later chunks
            // start after it.
            break;
        }
        downstream_.pop_front();
    }
    if (copied == 0) {
        // No bytes yet reads like an empty non-blocking port.
        return {-1, EAGAIN};
    }
    return {static_cast<std::ptrdiff_t>(copied), 0};
}

bool SimulatedCable::waitForInput(Duration limit, std::size_t count) {
    // A negative limit acts as zero, so the loop makes one check and returns at once.
    const Duration deadline = clock_.now() + std::max(limit, Duration::zero());
    const std::size_t wanted = std::max<std::size_t>(count, 1);
    for (;;) {
        deliver(clock_.now());
        if (radio_.cablePulled()) {
            return true;  // a read fails at once
        }
        if (readable() >= wanted) {
            return true;
        }
        if (clock_.now() >= deadline) {
            return false;
        }
        // Jumps to the earliest event that could change the answer: the next byte reaching the
        // radio (which may produce a reply), the wanted byte landing, or the deadline.
        clock_.advanceTo(std::min({nextUpstreamArrival(), unreadArrival(wanted), deadline}));
    }
}

void SimulatedCable::flush() {
    // Received bytes not yet read are discarded; bytes still on the wire keep coming.
    const Duration now = clock_.now();
    deliver(now);
    while (!downstream_.empty()) {
        Chunk& chunk = downstream_.front();
        const std::size_t arrived = chunk.arrivedBy(now, timing_.byteTime);
        // Discarding marks the arrived bytes as done; bytes still on their way stay unread.
        chunk.done = std::max(chunk.done, arrived);
        if (chunk.done < chunk.bytes.size()) {
            break;
        }
        downstream_.pop_front();
    }
}

}  // namespace ferrolink::sim
