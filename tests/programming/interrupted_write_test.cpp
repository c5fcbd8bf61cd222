// Writes cut off in the middle, by the radio losing power or by the cable being pulled, and the
// write that is retried afterwards.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "programming_fixture.hpp"
#include "support/printers.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

using test_support::SimulatedLink;
using namespace test_fixture;
using Kind = NorixSerialError::Kind;

/// Checks that the radio holds the target in the first `written` blocks of the plan and its
/// earlier contents in all the others.
void expectBlocksWritten(RadioModel model, SimulatedLink& link, const Bytes& before,
                         std::size_t written) {
    const auto plan = writeAddressPlan(model);
    const Bytes& memory = link.radio().memory();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto first = static_cast<std::ptrdiff_t>(plan[i].address);
        const auto last = first + plan[i].length;
        const Bytes& expected = i < written ? targetImage() : before;
        ASSERT_TRUE(
            std::equal(memory.begin() + first, memory.begin() + last, expected.begin() + first))
            << "block " << i << " at " << plan[i].address
            << (i < written ? " should hold the target" : " should be untouched");
    }
}

/// A retried write on the same link: the whole sequence again, every block acknowledged.
void expectRetryCompletes(RadioModel model, SimulatedLink& link, const Bytes& before) {
    link.radio().clearLog();
    const std::size_t opened = link.cable.portsOpened();
    EXPECT_EQ(program(model, link, targetImage()), 630);
    EXPECT_EQ(link.radio().conversation(), expectedConversation(model));
    EXPECT_EQ(link.cable.portsOpened(), opened + 1);
    EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
    expectBlocksWritten(model, link, before, 630);
}

class InterruptedWriteTest : public testing::TestWithParam<RadioModel> {};

INSTANTIATE_TEST_SUITE_P(Models, InterruptedWriteTest,
                         testing::Values(RadioModel::zp5ki, RadioModel::zp5k),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

// The radio acknowledges the last block it stores, then goes dead: the next block is never
// answered.
TEST_P(InterruptedWriteTest, PowerLostStopsAtTheBlockAfterTheLastStoredOne) {
    const RadioModel model = GetParam();
    const auto plan = writeAddressPlan(model);
    for (const std::size_t stored : {1u, 315u, 629u}) {
        SCOPED_TRACE("power lost after block " + std::to_string(stored));
        SimulatedLink link(model);
        const Bytes before = link.radio().memory();
        link.radio().faults().powerLossAfterBlock = static_cast<int>(stored);

        const auto error = failedProgram(model, link);
        EXPECT_EQ(error.kind(), Kind::writeBlockFailed);
        EXPECT_EQ(error.address(), plan[stored].address);
        EXPECT_EQ(error.text(), "radio acknowledgement timed out");
        EXPECT_TRUE(link.radio().poweredOff());
        EXPECT_EQ(link.radio().storedWrites(), stored);
        EXPECT_EQ(link.radio().countReceived(Command::closing), 0u);
        EXPECT_EQ(link.cable.portsOpened(), 1u);
        EXPECT_EQ(link.cable.portsClosed(), 1u);
        expectBlocksWritten(model, link, before, stored);

        link.radio().powerCycle();
        expectRetryCompletes(model, link, before);
    }
}

// The pulled cable fails the port read while the block's acknowledgement is awaited: the write
// stops at that block, with the port's error as the reason.
TEST_P(InterruptedWriteTest, CablePulledStopsAtThePulledBlockWithThePortError) {
    const RadioModel model = GetParam();
    const auto plan = writeAddressPlan(model);
    for (const std::size_t pulled : {0u, 315u, 629u}) {
        SCOPED_TRACE("cable pulled at block " + std::to_string(pulled));
        SimulatedLink link(model);
        const Bytes before = link.radio().memory();
        link.radio().faults().cablePulledAt = blockWrite(plan[pulled].address);

        const auto error = failedProgram(model, link);
        EXPECT_EQ(error.kind(), Kind::writeBlockFailed);
        EXPECT_EQ(error.address(), plan[pulled].address);
        EXPECT_EQ(error.text(), std::strerror(EIO));
        EXPECT_EQ(link.radio().received().back().address, plan[pulled].address);
        EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), pulled + 1);
        EXPECT_EQ(link.radio().storedWrites(), pulled);
        EXPECT_EQ(link.cable.portsOpened(), 1u);
        EXPECT_EQ(link.cable.portsClosed(), 1u);
        expectBlocksWritten(model, link, before, pulled);

        link.radio().plugCableIn();
        expectRetryCompletes(model, link, before);
    }
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
