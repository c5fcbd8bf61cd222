#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "records/compared_input.hpp"
#include "records/radio_diff.hpp"

namespace ferrolink::cli {

/// The two files compared, and the record that named them when one did.
struct DiffSides {
    records::ComparedInput before;
    records::ComparedInput after;
    std::optional<std::filesystem::path> record;
};

/// One line per change, "A4 CH A4  RX MHz  461.45 → 462.5625"; added and removed channels;
/// differing configuration regions with their byte counts; the summary line. Headed by the two
/// files and, when a side lacks channel records, the line naming the slots not compared.
std::string diffText(const DiffSides& sides, const records::RadioDiff& diff);

/// The same as one JSON object: "from", "to", "report" (one file given), "changes", "added",
/// "removed", "configuration_regions" and "records_moved" (null unless both are images),
/// "channels_differing", "identical", "summary" and "unreadable_slots" ("from" and "to": the
/// slot keys whose channel record that side does not hold, not compared).
nlohmann::json diffJSON(const DiffSides& sides, const records::RadioDiff& diff);

}  // namespace ferrolink::cli
