#pragma once

#include <filesystem>
#include <string>

namespace ferrolink {

/// Every byte of the plan file at `path`; more than 16 MiB is refused as too large. Throws
/// std::filesystem::filesystem_error with the platform's text and the path.
std::string readPlanFile(const std::filesystem::path& path);

}  // namespace ferrolink
