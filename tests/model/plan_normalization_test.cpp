/*
 * Checks normalized, which returns exactly the channels for ids 1 to 32 in id order. It fills
 * missing ids with blank channels, drops ids outside that range and keeps the first of any
 * repeated id.
 */
#include <gtest/gtest.h>

#include "model/plan_normalization.hpp"

namespace ferrolink {
namespace {

Channel named(std::int64_t id, std::string name) {
    Channel channel = Channel::blank(id);
    channel.name = std::move(name);
    return channel;
}

TEST(PlanNormalizationTest, FillsBlanksInIdOrder) {
    const auto plan = normalized({named(20, "Twenty"), named(5, "Five")});
    ASSERT_EQ(plan.size(), 32u);
    for (std::int64_t id = 1; id <= 32; ++id) {
        const Channel& channel = plan[static_cast<std::size_t>(id - 1)];
        if (id == 5 || id == 20) {
            EXPECT_EQ(channel, named(id, id == 5 ? "Five" : "Twenty"));
        } else {
            EXPECT_EQ(channel, Channel::blank(id));
        }
    }
}

TEST(PlanNormalizationTest, DropsForeignIdsAndKeepsFirstOfRepeatedOnes) {
    std::vector<Channel> channels;
    // Ids 0 and 33 fall just outside 1 to 32 and are dropped.
    for (std::int64_t id = 0; id <= 33; ++id)
        channels.push_back(named(id, "Given"));
    channels.push_back(named(-1, "Negative"));
    channels.push_back(named(7, "Later"));
    const auto plan = normalized(channels);
    ASSERT_EQ(plan.size(), 32u);
    EXPECT_EQ(plan.front().id, 1);
    EXPECT_EQ(plan.back().id, 32);
    // Id 7 came twice, and slot 7 keeps the first one, named Given.
    EXPECT_EQ(plan[6].name, "Given");
}

}  // namespace
}  // namespace ferrolink
