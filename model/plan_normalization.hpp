#pragma once

#include <vector>

#include "model/channel.hpp"

namespace ferrolink {

/// The 32-channel plan of `channels`: for ids 1 to 32 in order the channel with that id, unchanged,
/// or the blank channel of the slot. Other ids are dropped. Plan files refuse repeated ids before
/// they get here; should a list still repeat one, its first channel with that id is kept.
std::vector<Channel> normalized(const std::vector<Channel>& channels);

}  // namespace ferrolink
