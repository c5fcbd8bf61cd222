#pragma once

#include <string>
#include <vector>

namespace ferrolink::cli {

/// Throws UsageError when two of `ports` are one device under two names (a link and its target,
/// /dev/ttyUSB0 and /dev/serial/by-id/...): the same radio would be done twice at once. Devices
/// are compared by their device numbers after links are followed; a port that cannot be examined
/// is left for its open to report.
void requireDistinctDevices(const std::vector<std::string>& ports);

}  // namespace ferrolink::cli
