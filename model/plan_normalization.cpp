/*
 * Builds the fixed 32-slot plan through a table indexed by id, in which index 0 stays unused.
 * Because a slot is filled only while empty, a later channel with a repeated id never replaces the
 * first.
 */
#include "model/plan_normalization.hpp"

#include <array>

namespace ferrolink {

std::vector<Channel> normalized(const std::vector<Channel>& channels) {
    std::array<const Channel*, 33> byId{};
    for (const Channel& channel : channels) {
        if (channel.id >= 1 && channel.id <= 32 && byId[channel.id] == nullptr) {
            byId[channel.id] = &channel;
        }
    }
    std::vector<Channel> plan;
    plan.reserve(32);
    for (std::int64_t id = 1; id <= 32; ++id) {
        // The copies are made here, while the pointers still point into channels.
        plan.push_back(byId[id] != nullptr ? *byId[id] : Channel::blank(id));
    }
    return plan;
}

}  // namespace ferrolink
