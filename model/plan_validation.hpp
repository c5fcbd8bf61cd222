#pragma once

#include <string>
#include <vector>

#include "model/channel.hpp"

namespace ferrolink {

/// A problem of a plan and where it is: the channel's slot key and the field at fault.
struct PlanIssue {
    enum class Field { name, rxMHz, txMHz };
    std::string slotKey;
    Field field = Field::name;
    /// "A4: channel name is empty.": the slot key, then what is wrong.
    std::string text;
};

/// The problems of a plan, in plan order, each with its slot and field.
std::vector<PlanIssue> planIssues(const std::vector<Channel>& channels);

/// The texts of `planIssues()`: the problems of a plan, in plan order, each starting with the
/// channel's slot key; empty when the plan is valid. Advisory only: nothing is refused because of
/// it.
std::vector<std::string> validationIssues(const std::vector<Channel>& channels);

}  // namespace ferrolink
