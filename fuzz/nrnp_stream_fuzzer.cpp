// libFuzzer target for the frame stream: arbitrary bytes arrive on a scripted port in virtual time
// while the stream is asked for frames with all kinds of timeouts, reads fail and writes stall.
// The input is a script of steps (see StreamScript in fuzz_support.hpp):
//   arrive  delay count bytes...  `count` bytes arrive `delay` x 0.25 ms after the previous ones
//   call    timeout               nextFrame with a timeout of (timeout - 8) ms
//   fail    error timeout         the same, while every read fails with a non-transient error
//   write   count results... bytes...   a write of `count` bytes through scripted write results
// Every arrival is scheduled before the calls run; the stream is drained at the end.
//
// Whatever the bytes, the frames returned must be exactly those a straightforward pass of the
// frame search over all bytes finds, in order: none lost, none made up, none returned twice. A
// call returns nothing only at its deadline and never leaves a complete frame behind among the
// bytes it has read.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/nrnp_stream.hpp"
#include "sim/virtual_clock.hpp"
#include "tests/link/scripted_port.hpp"

using namespace ferrolink;
using fuzz::check;
namespace StreamScript = fuzz::StreamScript;

namespace {

using namespace std::chrono_literals;

bool checksumHolds(Bytes frame) {
    const std::uint16_t stored = static_cast<std::uint16_t>(frame[10] | (frame[11] << 8));
    frame[10] = 0;
    frame[11] = 0;
    return NorixSerialReader::internetChecksum(frame) == stored;
}

/// The frame search done in one pass over every byte received: the frames it finds and where the
/// bytes it still keeps begin.
struct Search {
    std::vector<Bytes> frames;
    std::size_t keptFrom = 0;
};

Search searchAll(const Bytes& bytes) {
    Search search;
    std::size_t at = 0;
    while (true) {
        const auto marker =
            std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), 0x7E);
        if (marker == bytes.end()) {
            break;
        }
        at = static_cast<std::size_t>(marker - bytes.begin());
        if (bytes.size() - at < 10) {
            break;
        }
        const std::size_t length = bytes[at + 9];
        if (length < 12) {
            ++at;
            continue;
        }
        if (bytes.size() - at < length) {
            break;
        }
        Bytes frame(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        if (checksumHolds(frame)) {
            search.frames.push_back(std::move(frame));
        }
    }
    search.keptFrom = at;
    return search;
}

constexpr int readErrors[] = {EIO, ENXIO, EBADF, ENODEV};

struct Step {
    std::uint8_t op = 0;
    Duration timeout{};
    int readError = 0;
    Bytes bytes;
    std::deque<IoResult> writeResults;
};

IoResult writeResult(std::uint8_t code) {
    switch (code % 4) {
        case 0:
            return {-1, EAGAIN};
        case 1:
            return {-1, EINTR};
        case 2:
            return {code >> 2, 0};  // a short write; 0 counts as a failure
        default:
            return {-1, EIO};
    }
}

class Run {
public:
    explicit Run(const Bytes& received) : received_(received), expected_(searchAll(received)) {}

    void call(test_link::ScriptedPort& port, NRNPStream& stream, sim::VirtualClock& clock,
              const Step& step) {
        const Duration start = clock.now();
        const int readsBefore = port.reads;
        port.readError = step.readError;
        std::optional<Bytes> frame;
        try {
            frame = stream.nextFrame(step.timeout);
        } catch (const NorixSerialError& error) {
            check(step.readError != 0, "a call without a read error throws");
            check(error.kind() == NorixSerialError::Kind::configureFailed &&
                      error.text() == std::strerror(step.readError),
                  "a read error throws configureFailed with its text");
            check(searchAll(readSoFar(port)).frames.size() == returned_,
                  "a read error is thrown while a complete frame waits");
            port.readError = 0;
            return;
        }
        port.readError = 0;
        if (step.timeout <= Duration::zero()) {
            check(!frame && clock.now() == start && port.reads == readsBefore,
                  "a timeout of 0 or less returns nothing at once without reading");
            return;
        }
        const Duration deadline = start + step.timeout;
        if (frame) {
            check(returned_ < expected_.frames.size() && *frame == expected_.frames[returned_],
                  "frames come out as the frame search finds them, in order");
            check(frame->size() >= 12 && (*frame)[0] == 0x7E && (*frame)[9] == frame->size() &&
                      checksumHolds(*frame),
                  "a returned frame is whole and its checksum holds");
            check(clock.now() <= deadline, "a frame is returned by the deadline");
            ++returned_;
            return;
        }
        check(clock.now() == deadline, "nothing is returned only at the deadline");
        check(searchAll(readSoFar(port)).frames.size() == returned_,
              "a call that times out leaves no complete frame among the bytes it read");
    }

    void write(test_link::ScriptedPort& port, NRNPStream& stream, const Step& step) {
        port.writeScript = step.writeResults;
        const std::size_t before = port.written.size();
        bool failed = false;
        try {
            stream.write(step.bytes);
        } catch (const NorixSerialError& error) {
            check(error.kind() == NorixSerialError::Kind::configureFailed,
                  "a failed write throws configureFailed");
            failed = true;
        }
        const Bytes sent(port.written.begin() + static_cast<std::ptrdiff_t>(before),
                         port.written.end());
        check(failed ? sent.size() <= step.bytes.size() &&
                           std::equal(sent.begin(), sent.end(), step.bytes.begin())
                     : sent == step.bytes,
              "a write sends the frame whole and in order, or a prefix of it and throws");
        port.writeScript.clear();
    }

    void drain(test_link::ScriptedPort& port, NRNPStream& stream, sim::VirtualClock& clock,
               Duration lastArrival) {
        // Each call waits until a second after the last arrival, so the last call, the one that
        // returns nothing, has read everything.
        Step step;
        step.op = StreamScript::call;
        while (true) {
            step.timeout = std::max(lastArrival - clock.now(), Duration::zero()) + 1s;
            const std::size_t before = returned_;
            call(port, stream, clock, step);
            if (returned_ == before) {
                break;
            }
        }
        check(port.unreadBytes() == 0, "the stream reads every byte that arrives");
        check(returned_ == expected_.frames.size(), "every frame in the bytes is returned");
        check(stream.bufferedBytes() == received_.size() - expected_.keptFrom,
              "the stream keeps exactly the bytes that may still begin a frame");
    }

private:
    Bytes readSoFar(const test_link::ScriptedPort& port) const {
        return Bytes(received_.begin(),
                     received_.end() - static_cast<std::ptrdiff_t>(port.unreadBytes()));
    }

    const Bytes& received_;
    const Search expected_;
    std::size_t returned_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    Bytes received;
    Duration arrival{0};
    std::vector<Step> steps;
    while (!input.empty()) {
        Step step;
        step.op = static_cast<std::uint8_t>(input.byte() % 4);
        switch (step.op) {
            case StreamScript::arrive: {
                arrival += input.byte() * 250us;
                Bytes bytes = input.bytes(input.byte());
                received.insert(received.end(), bytes.begin(), bytes.end());
                port.arrive(arrival, std::move(bytes));
                continue;
            }
            case StreamScript::failingCall:
                step.readError = readErrors[input.byte() % std::size(readErrors)];
                [[fallthrough]];
            case StreamScript::call:
                step.timeout = (input.byte() - 8) * 1ms;
                break;
            case StreamScript::write: {
                const std::size_t count = input.byte();
                for (int results = input.byte() % 5; results > 0; --results) {
                    step.writeResults.push_back(writeResult(input.byte()));
                }
                step.bytes = input.bytes(count);
                break;
            }
        }
        steps.push_back(std::move(step));
    }

    NRNPStream stream(port, clock);
    Run run(received);
    for (const Step& step : steps) {
        if (step.op == StreamScript::write) {
            run.write(port, stream, step);
        } else {
            run.call(port, stream, clock, step);
        }
    }
    run.drain(port, stream, clock, arrival);
    return 0;
}
