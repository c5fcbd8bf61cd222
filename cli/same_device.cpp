/*
 * Refuses a list of ports that names one device twice under different names. Each port is keyed by
 * what stat reports after links are followed, and the keys are compared in a map.
 */
#include "cli/same_device.hpp"

#include <sys/stat.h>

#include <map>
#include <utility>

#include "cli/failure.hpp"

namespace ferrolink::cli {

void requireDistinctDevices(const std::vector<std::string>& ports) {
    // A device is its device number; any other file (a cable the demo simulates) its inode.
    std::map<std::pair<dev_t, ino_t>, const std::string*> seen;
    for (const std::string& port : ports) {
        struct stat status {};
        // A port that stat cannot examine is skipped and left for its open to report.
        if (::stat(port.c_str(), &status) != 0) {
            continue;
        }
        const bool device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
        // A character or block device is keyed by its device number alone, so /dev/ttyUSB0 and a
        // by-id link to it collide. Any other file is keyed by its filesystem and inode.
        const auto key = device ? std::pair<dev_t, ino_t>{status.st_rdev, 0}
                                : std::pair<dev_t, ino_t>{status.st_dev, status.st_ino};
        const auto [entry, added] = seen.emplace(key, &port);
        // The same name given twice is not refused here.
        if (!added && *entry->second != port) {
            throw UsageError("--port " + *entry->second + " and --port " + port +
                             " are the same device; give each cable once.");
        }
    }
}

}  // namespace ferrolink::cli
