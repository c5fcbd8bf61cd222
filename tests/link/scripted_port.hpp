#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "link/serial_port.hpp"
#include "sim/virtual_clock.hpp"

namespace ferrolink::test_link {

/// A port that plays a script in virtual time: bytes become readable at given instants, writes
/// take what the script says, and every call is logged with the virtual time it was made.
class ScriptedPort final : public SerialPort {
public:
    explicit ScriptedPort(sim::VirtualClock& clock) : clock_(clock) {}

    /// `bytes` become readable at `at` (virtual time since the clock's start).
    void arrive(Duration at, Bytes bytes) { arrivals_.push_back({at, std::move(bytes)}); }
    /// Bytes of the script not read yet, due or not.
    std::size_t unreadBytes() const {
        std::size_t count = 0;
        for (const Arrival& arrival : arrivals_) {
            count += arrival.bytes.size();
        }
        return count;
    }

    int lineSettingsError = 0;
    int clearLinesError = 0;
    int assertLinesError = 0;
    /// Every read fails with this errno once set.
    int readError = 0;
    /// Results for successive write calls; once used up, every write takes all it is given.
    std::deque<IoResult> writeScript;

    /// When set, a read hands over at most this many bytes, as a terminal does for a read whose
    /// minimum input count is above 64.
    std::size_t readPiece = 0;

    Bytes written;
    int reads = 0;
    int waits = 0;
    /// "lines@<ms>", "clear@<ms>", "assert@<ms>", "flush@<ms>".
    std::vector<std::string> calls;

    int applyLineSettings() override {
        log("lines");
        return lineSettingsError;
    }
    int setModemLines(bool asserted) override {
        log(asserted ? "assert" : "clear");
        return asserted ? assertLinesError : clearLinesError;
    }
    void flush() override { log("flush"); }

    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        ++reads;
        if (readError != 0) {
            return {-1, readError};
        }
        std::size_t count = 0;
        if (readPiece > 0) {
            capacity = std::min(capacity, readPiece);
        }
        while (!arrivals_.empty() && arrivals_.front().at <= clock_.now() && count < capacity) {
            Bytes& bytes = arrivals_.front().bytes;
            const std::size_t take = std::min(capacity - count, bytes.size());
            std::copy_n(bytes.begin(), take, into + count);
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
            count += take;
            if (bytes.empty()) {
                arrivals_.pop_front();
            }
        }
        if (count == 0) {
            return {-1, EAGAIN};
        }
        return {static_cast<std::ptrdiff_t>(count), 0};
    }

    IoResult write(const std::uint8_t* from, std::size_t count) override {
        IoResult result{static_cast<std::ptrdiff_t>(count), 0};
        if (!writeScript.empty()) {
            result = writeScript.front();
            writeScript.pop_front();
            result.count =
                std::min<std::ptrdiff_t>(result.count, static_cast<std::ptrdiff_t>(count));
        }
        if (result.count > 0) {
            written.insert(written.end(), from, from + result.count);
        }
        return result;
    }

    /// Moves the clock to the arrival that brings the `count`th unread byte, or to the limit.
    bool waitForInput(Duration limit, std::size_t count) override {
        ++waits;
        const Duration until = clock_.now() + limit;
        std::size_t due = 0;
        for (const Arrival& arrival : arrivals_) {
            if (arrival.at >= until && arrival.at > clock_.now()) {
                break;
            }
            due += arrival.bytes.size();
            if (due >= std::max<std::size_t>(count, 1)) {
                clock_.advanceTo(std::max(clock_.now(), arrival.at));
                return true;
            }
        }
        clock_.advanceTo(until);
        return false;
    }

private:
    struct Arrival {
        Duration at;
        Bytes bytes;
    };

    void log(const char* what) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now()).count();
        calls.push_back(std::string(what) + "@" + std::to_string(ms));
    }

    sim::VirtualClock& clock_;
    std::deque<Arrival> arrivals_;
};

}  // namespace ferrolink::test_link
