#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/time_text.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::PlanFile {

/// The two forms of a plan file.
enum class Format { csv, json };

/// CSV when the file name's extension is "csv" in any letter case; JSON otherwise.
Format formatOf(const std::filesystem::path& path);

/// A plan file as it was read.
struct Contents {
    /// The normalised 32-channel plan.
    std::vector<Channel> channels;
    /// The model a JSON plan names; nothing for a CSV plan.
    std::optional<RadioModel> model;

    bool operator==(const Contents&) const = default;
};

/// Reads the plan file at `path` as the Open command does: CSV or JSON by formatOf, the channels
/// normalised to ids 1 to 32. Throws std::filesystem::filesystem_error (missing or unreadable
/// file), CSVError or PlanDecodingError.
Contents read(const std::filesystem::path& path);

/// The text of a plan file: CSV of `channels`, or the JSON plan of `model` saved at `createdAt`.
/// Throws JSONEncodingError (JSON only).
std::string text(Format format, const std::vector<Channel>& channels, RadioModel model,
                 WallTime createdAt);

/// The name a plan file gets in the other format, in the same folder: "Plan.csv" and
/// "Plan.ferrolink.json" (or "Plan.json") become each other's.
std::filesystem::path convertedPath(const std::filesystem::path& path);

}  // namespace ferrolink::PlanFile
