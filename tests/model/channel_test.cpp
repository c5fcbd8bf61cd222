/*
 * Checks that the blank channel for id 17 is the first analog slot, named CH A1 and keyed A1, with
 * both frequencies zero.
 */
#include <gtest/gtest.h>

#include "model/channel.hpp"

namespace ferrolink {
namespace {

TEST(ChannelTest, BlankChannelOfFirstAnalogSlot) {
    const Channel channel = Channel::blank(17);
    EXPECT_EQ(channel.name, "CH A1");
    EXPECT_EQ(channel.rcdKey(), "A1");
    EXPECT_EQ(channel.mode, ChannelMode::analog);
    EXPECT_EQ(channel.rxMHz, 0.0);
    EXPECT_EQ(channel.txMHz, 0.0);
}

}  // namespace
}  // namespace ferrolink
