/*
 * Creates a FIFO and, where mknod is allowed, a character device in a folder for tests that hand
 * the program the wrong kind of file where a data file belongs.
 */
#include "support/non_regular_files.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <system_error>

namespace ferrolink::test_support {

std::vector<NonRegularFile> makeNonRegularFiles(const std::filesystem::path& folder,
                                                const std::string& name, bool* devicesMade) {
    std::vector<NonRegularFile> files;
    const auto fifo = folder / ("fifo-" + name);
    // A failed mkfifo throws, since every caller expects the FIFO; a name already in use, for one,
    // fails this way.
    if (::mkfifo(fifo.c_str(), 0644) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo");
    }
    files.push_back({"FIFO", fifo});
    // The numbers of the null device on Linux.
    const auto device = folder / ("device-" + name);
    // A failed mknod is not an error: the device is left out of the list and made stays false.
    const bool made = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (made) {
        files.push_back({"character device", device});
    }
    // A null pointer means the caller does not ask.
    if (devicesMade != nullptr) {
        *devicesMade = made;
    }
    return files;
}

}  // namespace ferrolink::test_support
