#include "link/nrnp_stream.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/wire_time.hpp"
#include "scripted_port.hpp"

namespace ferrolink {
namespace {

using namespace std::chrono_literals;
using NorixSerialReader::connectReply;
using NorixSerialReader::nrcp;
using NorixSerialReader::nrnp;

Bytes frameA() {
    return nrnp(nrcp(0x81C5, {0x00, 'N', '0', '0', '0', '0', 'i', 0x00}));
}
Bytes frameB() {
    return nrnp(nrcp(0x81C7, Bytes(40, 0x7E)));
}  // markers inside its payload

Bytes join(std::initializer_list<Bytes> pieces) {
    Bytes out;
    for (const Bytes& piece : pieces) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

Bytes flipped(Bytes frame, std::size_t offset) {
    frame[offset] ^= 0xFF;
    return frame;
}

struct Arrival {
    Duration at;
    Bytes bytes;
};
struct Call {
    double timeout;
    std::optional<Bytes> expected;
};
struct StreamCase {
    const char* name;
    std::vector<Arrival> arrivals;
    std::vector<Call> calls;
};

TEST(NRNPStreamTest, FrameSearch) {
    const Bytes a = frameA();
    const Bytes b = frameB();
    const Bytes firstHalf(a.begin(), a.begin() + 7);
    const Bytes secondHalf(a.begin() + 7, a.end());
    const StreamCase cases[] = {
        {"garbage before a frame is dropped",
         {{0ms, join({{0x00, 0x41, 0xFF, 0x03}, a})}},
         {{1.0, a}}},
        {"two frames in one read come one per call", {{0ms, join({a, b})}}, {{1.0, a}, {1.0, b}}},
        {"connection acknowledgement passes", {{0ms, connectReply()}}, {{1.0, connectReply()}}},
        {"a length byte below 12 costs one byte", {{0ms, join({{0x7E}, a})}}, {{1.0, a}}},
        {"a flipped byte discards the whole frame, markers inside included",
         {{0ms, flipped(nrnp(b), 2)}, {300ms, a}},
         {{1.0, a}}},
        {"a corrupt frame alone times out", {{0ms, flipped(a, 14)}}, {{0.5, std::nullopt}}},
        {"a partial frame completes in a later call",
         {{0ms, firstHalf}, {400ms, secondHalf}},
         {{0.2, std::nullopt}, {1.0, a}}},
        {"bytes before any marker wait for one", {{0ms, {0x01, 0x02}}, {100ms, a}}, {{1.0, a}}},
    };
    for (const StreamCase& c : cases) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        for (const Arrival& arrival : c.arrivals) {
            port.arrive(arrival.at, arrival.bytes);
        }
        NRNPStream stream(port, clock);
        for (const Call& call : c.calls) {
            EXPECT_EQ(stream.nextFrame(call.timeout), call.expected) << c.name;
        }
    }
}

TEST(NRNPStreamTest, SecondBufferedFrameNeedsNoRead) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    port.arrive(0ms, join({frameA(), frameB()}));
    NRNPStream stream(port, clock);
    ASSERT_EQ(stream.nextFrame(1.0), frameA());
    const int readsBefore = port.reads;
    EXPECT_EQ(stream.nextFrame(1.0), frameB());
    EXPECT_EQ(port.reads, readsBefore);
}

TEST(NRNPStreamTest, TimeoutOfZeroOrLessReturnsAtOnceWithoutReading) {
    for (const double timeout : {0.0, -1.0}) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        port.arrive(0ms, frameA());
        NRNPStream stream(port, clock);
        EXPECT_EQ(stream.nextFrame(timeout), std::nullopt);
        EXPECT_EQ(port.reads, 0);
        EXPECT_EQ(clock.now(), Duration::zero());
    }
}

TEST(NRNPStreamTest, WaitsOutTheDeadlineButNotMuchLonger) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    NRNPStream stream(port, clock);
    EXPECT_EQ(stream.nextFrame(0.25), std::nullopt);
    EXPECT_GE(clock.now(), 250ms);
    EXPECT_LT(clock.now(), 252ms);
}

TEST(NRNPStreamTest, FrameIsReturnedWhenItsLastByteArrives) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    const Bytes a = frameA();
    port.arrive(10ms, Bytes(a.begin(), a.begin() + 12));
    port.arrive(15ms, Bytes(a.begin() + 12, a.end()));
    NRNPStream stream(port, clock);
    EXPECT_EQ(stream.nextFrame(1.0), a);
    EXPECT_LT(clock.now(), 17ms);
}

// The last bytes arrive exactly at the deadline: the read made there completes the frame.
TEST(NRNPStreamTest, FrameCompletedByTheReadAtTheDeadlineIsReturned) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    const Bytes b = frameB();
    port.arrive(0ms, Bytes(b.begin(), b.begin() + 12));
    port.arrive(3ms, Bytes(b.begin() + 12, b.end()));
    NRNPStream stream(port, clock);
    EXPECT_EQ(stream.nextFrame(0.003), b);
    EXPECT_EQ(clock.now(), 3ms);
}

// A reply comes in byte by byte at the wire's rate, as from a radio on a pseudo-terminal. The
// stream asks the port to wake it when the frame can be whole: for the header and then for the
// rest, or at once for the whole frame when the caller knows its length. Pauses in the middle
// cost no extra wake-up, and the frame is in hand the moment its last byte arrives.
TEST(NRNPStreamTest, TheStreamWakesWhenTheReplyIsWhole) {
    const Bytes readReply = nrnp(nrcp(0x81C7, Bytes(213, 0x5A)));  // 232 bytes, as a block's
    const Bytes acknowledgement = nrnp(nrcp(0x81C8, Bytes(13, 0x00)));
    const struct {
        const char* name;
        Bytes frame;
        std::size_t expected;    // the length the caller gives, 0 for none
        std::size_t pauseAfter;  // bytes before a pause in the middle; 0 for none
        Duration pause;
        int waits;
    } cases[] = {
        {"a block of memory", readReply, 0, 0, 0ms, 2},
        {"a block of memory of known length", readReply, 232, 0, 0ms, 1},
        {"a write acknowledgement of known length", acknowledgement, 32, 0, 0ms, 1},
        {"the connection acknowledgement", connectReply(), 0, 0, 0ms, 1},
        {"a block with a pause in its header", readReply, 0, 5, 3ms, 2},
        {"a block of known length with a pause in its payload", readReply, 232, 100, 15ms, 1},
    };
    const Duration byteTime = wireTime(1);
    for (const auto& c : cases) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        Duration at = 3ms;
        for (std::size_t i = 0; i < c.frame.size(); ++i) {
            if (i == c.pauseAfter && i > 0) {
                at += c.pause;
            }
            at += byteTime;
            port.arrive(at, {c.frame[i]});
        }
        NRNPStream stream(port, clock);
        EXPECT_EQ(stream.nextFrame(0.25, c.expected), c.frame) << c.name;
        EXPECT_EQ(port.waits, c.waits) << c.name;
        EXPECT_EQ(port.reads, c.waits) << c.name;
        EXPECT_EQ(clock.now(), at) << c.name;
    }
}

// The caller's length is what it expects, not a promise. A shorter frame is taken when the call's
// time is up; a longer one, or one behind another frame, is taken whole; a reply that stops in
// the middle gives nothing, at the deadline and not later.
TEST(NRNPStreamTest, AFrameOfAnotherLengthThanExpected) {
    const Bytes readReply = nrnp(nrcp(0x81C7, Bytes(213, 0x5A)));
    const Bytes a = frameA();
    const struct {
        const char* name;
        Bytes arriving;
        std::optional<Bytes> expected;
        Duration returnedAt;
    } cases[] = {
        {"shorter", a, a, 250ms},
        {"longer", join({Bytes(10, 0x00), readReply}), readReply, 5ms + 242 * wireTime(1)},
        {"another frame first", join({a, readReply}), a, 5ms + 232 * wireTime(1)},
        {"stopped in the middle", Bytes(readReply.begin(), readReply.begin() + 100), std::nullopt,
         250ms},
    };
    for (const auto& c : cases) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        Duration at = 5ms;
        for (const std::uint8_t byte : c.arriving) {
            at += wireTime(1);
            port.arrive(at, {byte});
        }
        NRNPStream stream(port, clock);
        EXPECT_EQ(stream.nextFrame(0.25, readReply.size()), c.expected) << c.name;
        EXPECT_EQ(clock.now(), c.returnedAt) << c.name;
    }
}

// A terminal whose minimum input count is above 64 hands over a ready reply 64 bytes a read: the
// stream reads on without waiting again until it has the bytes the port reported.
TEST(NRNPStreamTest, AReplyHandedOverInPiecesNeedsOneWait) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    port.readPiece = 64;
    const Bytes readReply = nrnp(nrcp(0x81C7, Bytes(213, 0x5A)));
    port.arrive(20ms, readReply);
    NRNPStream stream(port, clock);
    EXPECT_EQ(stream.nextFrame(0.25, readReply.size()), readReply);
    EXPECT_EQ(port.waits, 1);
    EXPECT_EQ(port.reads, 4);
    EXPECT_EQ(clock.now(), 20ms);
}

TEST(NRNPStreamTest, ReadErrorIsConfigureFailed) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    port.readError = EIO;
    NRNPStream stream(port, clock);
    try {
        stream.nextFrame(1.0);
        FAIL() << "no error";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::configureFailed);
        EXPECT_EQ(error.text(), std::strerror(EIO));
    }
}

TEST(NRNPStreamTest, Write) {
    struct Case {
        const char* name;
        std::deque<IoResult> script;
        std::optional<int> error;  // errno whose text the failure carries
        Duration atLeast;          // virtual time the write takes
    };
    const Case cases[] = {
        {"partial writes complete the frame", {{5, 0}, {-1, EINTR}, {3, 0}}, std::nullopt, 1ms},
        {"EAGAIN with progress keeps going",
         {{-1, EAGAIN}, {-1, EAGAIN}, {4, 0}, {-1, EAGAIN}},
         std::nullopt,
         3ms},
        {"a write returning 0 fails", {{0, 0}}, EIO, 0ms},
        {"another error fails at once", {{2, 0}, {-1, ENXIO}}, ENXIO, 0ms},
        {"EAGAIN for 2 s without progress fails", std::deque<IoResult>(3000, IoResult{-1, EAGAIN}),
         EAGAIN, 2s},
    };
    for (const Case& c : cases) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        port.writeScript = c.script;
        NRNPStream stream(port, clock);
        const Bytes frame = frameA();
        if (c.error) {
            try {
                stream.write(frame);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const NorixSerialError& error) {
                EXPECT_EQ(error.kind(), NorixSerialError::Kind::configureFailed) << c.name;
                EXPECT_EQ(error.text(), std::strerror(*c.error)) << c.name;
            }
        } else {
            stream.write(frame);
            EXPECT_EQ(port.written, frame) << c.name;
        }
        EXPECT_GE(clock.now(), c.atLeast) << c.name;
        EXPECT_LT(clock.now(), c.atLeast + 5ms) << c.name;
    }
}

}  // namespace
}  // namespace ferrolink
