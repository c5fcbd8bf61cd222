#pragma once

#include <string>
#include <vector>

#include "model/channel.hpp"

namespace ferrolink {

/// The problems of a plan, in plan order, each starting with the channel's slot key; empty when
/// the plan is valid. Advisory only: nothing is refused because of it.
std::vector<std::string> validationIssues(const std::vector<Channel>& channels);

}  // namespace ferrolink
