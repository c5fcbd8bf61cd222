// Progress of the radio operations: the phases in order and a block count that only rises, up to
// the whole read or write plan, of the same total throughout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frames.hpp"
#include "link/radio_read.hpp"
#include "link/read_ranges.hpp"
#include "programming/company_write.hpp"
#include "support/printers.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

using test_support::SimulatedLink;

// The port path passed to every read, write and verification in these tests.
const std::string cablePath = "/dev/ttyUSB0";

/// Every report of one operation, and a check of the order they came in.
struct ProgressLog {
    // Every report in the order received, across all phases of one operation.
    std::vector<Progress> reports;

    // The callback keeps a pointer to this log, so the log must outlive every call the context can
    // still make through it.
    ProgressCallback callback() {
        return [this](const Progress& progress) { reports.push_back(progress); };
    }

    /// Phases never go back, counts never fall, the total never changes and each phase that
    /// moves blocks ends with all of them.
    void expectOrderly(const std::vector<ProgressPhase>& phases, int total) const {
        // Stops at once if nothing was reported, since the last-report check would otherwise read
        // past an empty vector.
        ASSERT_FALSE(reports.empty());
        std::vector<ProgressPhase> seen;
        int done = 0;
        for (const auto& report : reports) {
            EXPECT_EQ(report.total, total);
            // At a phase change the count is not compared, since a new phase starts its count
            // afresh; only reports within one phase must never fall.
            if (seen.empty() || seen.back() != report.phase) {
                seen.push_back(report.phase);
            } else {
                EXPECT_GE(report.done, done);
            }
            done = report.done;
        }
        EXPECT_EQ(seen, phases);
        // Every operation must end with a closing report of total out of total.
        EXPECT_EQ(reports.back(), (Progress{ProgressPhase::closing, total, total}));
    }

    // Returns the last count reported for a phase, or -1 if that phase never reported.
    int lastDone(ProgressPhase phase) const {
        int done = -1;
        for (const auto& report : reports) {
            if (report.phase == phase) {
                done = report.done;
            }
        }
        return done;
    }
};

struct Case {
    RadioModel model;
    // The size of the model's read plan: 650 blocks for the ZP5K and 610 for the ZP5Ki.
    int readBlocks;
};

class ProgressTest : public testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(Models, ProgressTest,
                         testing::Values(Case{RadioModel::zp5k, 650}, Case{RadioModel::zp5ki, 610}),
                         [](const auto& info) { return std::string(rawValue(info.param.model)); });

TEST_P(ProgressTest, ReadWriteAndVerificationReportEveryBlock) {
    const auto [model, readBlocks] = GetParam();
    SimulatedLink link(model);

    ProgressLog read;
    link.context.progress = read.callback();
    const auto before = readRadio(cablePath, model, link.context);
    read.expectOrderly({ProgressPhase::connecting, ProgressPhase::reading, ProgressPhase::closing},
                       readBlocks);
    EXPECT_EQ(read.lastDone(ProgressPhase::reading), readBlocks);
    // A read reports exactly three times more than its number of blocks.
    EXPECT_EQ(read.reports.size(), static_cast<std::size_t>(readBlocks) + 3);

    ProgressLog write;
    link.context.progress = write.callback();
    // The write reports out of 630 blocks on both models, while a read's total depends on the
    // model.
    const auto pending =
        writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::off, link.context);
    write.expectOrderly({ProgressPhase::connecting, ProgressPhase::preparing,
                         ProgressPhase::writing, ProgressPhase::closing},
                        630);
    EXPECT_EQ(write.lastDone(ProgressPhase::writing), 630);

    // Verification runs after a power cycle and reports the same phases and total as a plain read.
    link.radio().powerCycle();
    ProgressLog verification;
    link.context.progress = verification.callback();
    verifyCompanyWrite(cablePath, pending, link.context);
    verification.expectOrderly(
        {ProgressPhase::connecting, ProgressPhase::reading, ProgressPhase::closing}, readBlocks);
}

// The cable is pulled at the 101st memory read. The last report is then 100 of 650 while reading,
// so the failed block is not counted and no closing report follows.
TEST(ProgressTest, FailedReadStopsAtTheBlockThatFailed) {
    SimulatedLink link(RadioModel::zp5k);
    link.radio().faults().cablePulledAt = sim::RequestMatch{}.command(Command::memoryRead).nth(101);
    ProgressLog log;
    link.context.progress = log.callback();
    EXPECT_ANY_THROW(readRadio(cablePath, RadioModel::zp5k, link.context));
    EXPECT_EQ(log.reports.back(), (Progress{ProgressPhase::reading, 100, 650}));
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
