/*
 * Checks that each model's write plan has 630 blocks, opens with two fixed blocks, runs without
 * gaps after them, and sends the byte total expected for its model.
 */
#include "programming/write_plans.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace ferrolink::NorixSerialReader {
namespace {

struct PlanCase {
    RadioModel model;
    WriteBlock last;
    std::size_t bytes;

    friend void PrintTo(const PlanCase& c, std::ostream* out) { *out << rawValue(c.model); }
};

class WritePlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(WritePlanTest, CoversTheTimestampAndContiguousBlocksUpToTheModelsEnd) {
    const auto plan = writeAddressPlan(GetParam().model);
    ASSERT_EQ(plan.size(), 630u);
    EXPECT_EQ(plan.front(), (WriteBlock{148, 6}));
    EXPECT_EQ(plan[1], (WriteBlock{694, 200}));
    EXPECT_EQ(plan.back(), GetParam().last);
    // From the third block on, each must start where the previous one ends. The first block stands
    // apart, so the check starts at index 2.
    for (std::size_t i = 2; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].address, plan[i - 1].address + plan[i - 1].length) << i;
    }
    const std::size_t bytes = std::accumulate(
        plan.begin(), plan.end(), std::size_t{0},
        [](std::size_t sum, const WriteBlock& block) { return sum + block.length; });
    EXPECT_EQ(bytes, GetParam().bytes);
}

// Because the blocks from the second on are contiguous, the total is 6 plus the span from 694 to
// the end of the last block. For ZP5Ki that is 6 + (126294 + 83 - 694) = 125,689.
INSTANTIATE_TEST_SUITE_P(Models, WritePlanTest,
                         testing::Values(PlanCase{RadioModel::zp5ki, {126294, 83}, 125'689},
                                         PlanCase{RadioModel::zp5k, {126294, 101}, 125'707}));

TEST(WritePlan, NamedPlansAreTheModelPlans) {
    EXPECT_EQ(kiWriteAddressPlan(), writeAddressPlan(RadioModel::zp5ki));
    EXPECT_EQ(zp5kWriteAddressPlan(), writeAddressPlan(RadioModel::zp5k));
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
