/*
 * Checks CompanyStandard::applying on a blank 32-channel plan. Each digital slot Dn and its analog
 * slot An share one frequency, analog slots get a 67.0 Hz tone and digital ones none, the result
 * passes validation, and applying it again changes nothing. A second test changes channel modes
 * and adds an id outside the plan.
 */
#include <gtest/gtest.h>

#include "model/company_standard.hpp"
#include "model/plan_normalization.hpp"
#include "model/plan_validation.hpp"

namespace ferrolink {
namespace {

// normalized fills an empty list with the blank channels for ids 1 to 32.
std::vector<Channel> blankPlan() {
    return normalized({});
}

TEST(CompanyStandardTest, AppliedToBlankPlan) {
    const auto plan = CompanyStandard::applying(blankPlan());
    ASSERT_EQ(plan.size(), 32u);
    struct Case {
        std::size_t index;
        const char* name;
        double mhz;
        const char* tone;
    };
    const Case cases[] = {
        {0, "CH D1", 464.5, "None"},      {16, "CH A1", 464.5, "67.0 Hz"},
        {1, "CH D2", 464.55, "None"},     {17, "CH A2", 464.55, "67.0 Hz"},
        {4, "CH D5", 467.85, "None"},     {20, "CH A5", 467.85, "67.0 Hz"},
        {15, "CH D16", 461.2125, "None"}, {31, "CH A16", 461.2125, "67.0 Hz"},
    };
    for (const Case& c : cases) {
        const Channel& channel = plan[c.index];
        EXPECT_EQ(channel.name, c.name);
        EXPECT_EQ(channel.rxMHz, c.mhz) << c.name;
        EXPECT_EQ(channel.txMHz, c.mhz) << c.name;
        EXPECT_EQ(channel.rxTone, c.tone) << c.name;
        EXPECT_EQ(channel.txTone, c.tone) << c.name;
    }
    EXPECT_TRUE(validationIssues(plan).empty());
    EXPECT_EQ(CompanyStandard::applying(plan), plan);
}

TEST(CompanyStandardTest, ToneFollowsModeAndForeignIdsStayUnchanged) {
    auto plan = blankPlan();
    plan[17].mode = ChannelMode::digital;  // A2
    plan[17].rxTone = "DCS 023";
    plan[2].mode = ChannelMode::analog;  // D3
    Channel stray = Channel::blank(40);
    stray.rxMHz = 1.0;
    plan.push_back(stray);
    const auto applied = CompanyStandard::applying(plan);
    // For a digital slot the given receive tone stays; only the transmit tone becomes None.
    EXPECT_EQ(applied[17].rxTone, "DCS 023");
    EXPECT_EQ(applied[17].txTone, "None");
    EXPECT_EQ(applied[2].rxTone, "67.0 Hz");
    // D3's frequency follows the slot, whatever its mode.
    EXPECT_EQ(applied[2].rxMHz, 467.7625);
    EXPECT_EQ(applied.back(), stray);
}

}  // namespace
}  // namespace ferrolink
