// The demo's cable: the simulated radio on the real clock (run fast here), reached from a
// background thread while the radio is changed from another.

#include "sim/real_time_cable.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "sim/sample_image.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::sim {
namespace {

using namespace std::chrono_literals;
using NorixSerialReader::readRadio;

const std::string cablePath = "/dev/ttyUSB0";

/// A real-time cable at `speed` times the wire speed: at 400 a whole read takes some 40 ms.
struct FastCable {
    explicit FastCable(RadioModel model, double speed = 400)
        : clock(speed), cable(SimulatedRadio(model, makeSampleImage()), clock) {}

    LinkContext context() { return {cable.opener(), &cable.clock(), backups.path(), {}}; }

    test_support::TempFolder backups;
    RealTimeClock clock;
    RealTimeCable cable;
};

TEST(RealTimeClock, RunsAtItsSpeed) {
    RealTimeClock clock(1000);
    const Duration start = clock.now();
    clock.sleep(2s);  // 2 ms of real time
    EXPECT_GE(clock.now() - start, Duration(2s));
    clock.sleepUntil(clock.now() + 1s);
    EXPECT_GE(clock.now() - start, Duration(3s));
}

TEST(RealTimeCable, ReadsTheWholeRadio) {
    FastCable fast(RadioModel::zp5ki);
    const auto result = readRadio(cablePath, RadioModel::zp5ki, fast.context());
    EXPECT_EQ(result.model, RadioModel::zp5ki);
    EXPECT_EQ(fast.cable.portsOpened(), fast.cable.portsClosed());
    // Every byte the read could reach is the radio's; the unreadable ranges stay 0xFF.
    const Bytes memory = fast.cable.withRadio([](SimulatedRadio& radio) { return radio.memory(); });
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 85200, result.rawData.begin()));
}

TEST(RealTimeCable, RadioChangedFromAnotherThreadDuringARead) {
    FastCable fast(RadioModel::zp5k, 100);
    std::thread reader([&] {
        EXPECT_THROW(readRadio(cablePath, RadioModel::zp5k, fast.context()), NorixSerialError);
    });
    // The radio falls silent some time into the read.
    std::this_thread::sleep_for(10ms);
    fast.cable.withRadio([](SimulatedRadio& radio) {
        radio.faults().replies.push_back(ReplyFault::silence(RequestMatch{}));
    });
    reader.join();
    EXPECT_EQ(fast.cable.portsOpened(), fast.cable.portsClosed());
}

TEST(RealTimeCable, StallsSlowTheTransferButNeverMakeRepliesLate) {
    // At 400 times the wire speed a stall of 20 ms is 8 s of the radio's time: far past every
    // deadline of the link, were the link's time to jump with the real one.
    FastCable fast(RadioModel::zp5k);
    std::thread reader(
        [&] { EXPECT_NO_THROW(readRadio(cablePath, RadioModel::zp5k, fast.context())); });
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(5ms);
        fast.cable.withRadio([](SimulatedRadio&) { std::this_thread::sleep_for(20ms); });
    }
    reader.join();
}

TEST(RealTimeCable, PulledCableFailsThatTransferOnly) {
    FastCable fast(RadioModel::zp5k);
    fast.cable.setPullAfterRequests(100);
    try {
        readRadio(cablePath, RadioModel::zp5k, fast.context());
        ADD_FAILURE() << "the read passed with the cable pulled";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::configureFailed);
        EXPECT_THAT(error.what(), testing::HasSubstr("Input/output error"));
    }
    fast.cable.setPullAfterRequests(std::nullopt);
    EXPECT_NO_THROW(readRadio(cablePath, RadioModel::zp5k, fast.context()));
}

TEST(RealTimeCable, RadioRestartsByItselfAfterAWrite) {
    FastCable fast(RadioModel::zp5k);
    fast.cable.setRestartAfterWrite(Duration(2s));
    const auto before = readRadio(cablePath, RadioModel::zp5k, fast.context());
    // A read stores nothing: no restart follows it.
    fast.clock.sleep(3s);
    EXPECT_FALSE(fast.cable.withRadio([](SimulatedRadio& radio) { return radio.cold(); }));

    const auto pending = NorixSerialReader::writeCompanyConfiguration(
        cablePath, before, ChannelAnnounceMode::off, fast.context());
    EXPECT_FALSE(fast.cable.withRadio([](SimulatedRadio& radio) { return radio.cold(); }));
    fast.clock.sleep(3s);
    EXPECT_TRUE(fast.cable.withRadio([](SimulatedRadio& radio) { return radio.cold(); }));
    try {
        NorixSerialReader::verifyCompanyWrite(cablePath, pending, fast.context());
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace
}  // namespace ferrolink::sim
