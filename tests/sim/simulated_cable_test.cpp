/*
 * Drives the simulated cable directly through its port opener on a virtual clock. It checks byte
 * timing at 115200 baud with 8N2 framing plus a turnaround delay, a wait that times out on an idle
 * wire, an instant wire, flushing, and the counts of opened and closed ports along with the paths
 * and modem-line calls they recorded.
 */
#include "sim/simulated_cable.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "link/frames.hpp"

namespace ferrolink::sim {
namespace {

namespace N = NorixSerialReader;
using namespace std::chrono_literals;

// At 115200 baud with 8N2, each byte takes 11 bits (start, 8 data, 2 stop), and 11 / 115200 s is
// about 95.486 µs.
constexpr Duration byteTime = std::chrono::nanoseconds(95'486);

TEST(SimulatedCable, MovesBytesAt115200Baud8N2) {
    SimulatedCable cable(RadioModel::zp5k, WireTiming{byteTime, 500us});
    auto port = cable.opener()("/dev/ttyUSB0");
    VirtualClock& clock = cable.clock();
    const Bytes& connect = N::connect();

    port->write(connect.data(), connect.size());
    // 12 bytes up, the turnaround, then the first byte of the 12-byte reply.
    port->waitForInput(1s, 1);
    // When the first reply byte is in, the clock stands at 13 byte times plus 500 µs, about 1.741
    // ms.
    EXPECT_EQ(clock.now(), 12 * byteTime + 500us + byteTime);
    std::uint8_t buffer[64];
    EXPECT_EQ(port->read(buffer, sizeof buffer).count, 1);

    Bytes reply(buffer, buffer + 1);
    while (reply.size() < 12) {
        port->waitForInput(1s, 1);
        const IoResult result = port->read(buffer, sizeof buffer);
        ASSERT_GT(result.count, 0);
        reply.insert(reply.end(), buffer, buffer + result.count);
    }
    EXPECT_EQ(reply, N::connectReply());
    // The reply's 12 bytes arrive one byte time apart, so the clock ends at 24 byte times plus the
    // turnaround, about 2.792 ms.
    EXPECT_EQ(clock.now(), 24 * byteTime + 500us);
    EXPECT_EQ(cable.bytesToRadio(), 12u);
    EXPECT_EQ(cable.bytesFromRadio(), 12u);
}

TEST(SimulatedCable, WaitingWithNothingOnTheWireTakesTheWholeLimit) {
    SimulatedCable cable(RadioModel::zp5k);
    auto port = cable.opener()("/dev/ttyUSB0");
    // With nothing sent, the virtual clock runs out the whole 250 ms limit, and the read then
    // reports EAGAIN instead of a count.
    port->waitForInput(250ms, 1);
    EXPECT_EQ(cable.clock().now(), Duration(250ms));
    std::uint8_t byte;
    EXPECT_EQ(port->read(&byte, 1).error, EAGAIN);
}

TEST(SimulatedCable, InstantWireAnswersAtOnce) {
    SimulatedCable cable(RadioModel::zp5k, WireTiming::instant());
    auto port = cable.opener()("/dev/ttyUSB0");
    const Bytes& connect = N::connect();
    port->write(connect.data(), connect.size());
    std::uint8_t buffer[64];
    // On the instant wire, the whole 12-byte reply is readable straight after the write and no
    // virtual time passes.
    EXPECT_EQ(port->read(buffer, sizeof buffer).count, 12);
    EXPECT_EQ(cable.clock().now(), Duration::zero());
}

TEST(SimulatedCable, FlushDropsWhatHasArrived) {
    SimulatedCable cable(RadioModel::zp5k, WireTiming::instant());
    auto port = cable.opener()("/dev/ttyUSB0");
    const Bytes& connect = N::connect();
    port->write(connect.data(), connect.size());
    // flush discards the reply already waiting, so the next read finds nothing.
    port->flush();
    std::uint8_t buffer[64];
    EXPECT_EQ(port->read(buffer, sizeof buffer).error, EAGAIN);
}

TEST(SimulatedCable, CountsOpenedAndClosedPorts) {
    SimulatedCable cable(RadioModel::zp5k);
    {
        auto first = cable.opener()("/dev/ttyUSB0");
        first->setModemLines(false);
        first->setModemLines(true);
        EXPECT_EQ(cable.portsOpened(), 1u);
        EXPECT_EQ(cable.portsClosed(), 0u);
    }
    // The returned port is a temporary destroyed at the end of this statement, so it counts as
    // closed at once.
    cable.opener()("/dev/ttyUSB1");
    EXPECT_EQ(cable.portsOpened(), 2u);
    EXPECT_EQ(cable.portsClosed(), 2u);
    EXPECT_EQ(cable.openedPaths(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    // Modem-line calls are kept in call order.
    EXPECT_EQ(cable.modemLineCalls(), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace ferrolink::sim
