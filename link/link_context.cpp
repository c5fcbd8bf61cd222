/*
 * Finds the user's home folder and the backup folder under it, and builds the one LinkContext for
 * the real machine from POSIX ports and the system clock.
 */
#include "link/link_context.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "link/backup_folder.hpp"
#include "link/posix_serial_port.hpp"

namespace ferrolink {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

std::filesystem::path backupFolderIn(const std::filesystem::path& home) {
    const std::filesystem::path folder = home / "Documents" / "Norix Radio Backups";
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    // A relative HOME is resolved against the current directory; if that fails, the folder is kept
    // as given.
    return error ? folder : absolute;
}

const LinkContext& LinkContext::system() {
    // Built on the first call, so the HOME read then holds for the whole run.
    static const LinkContext context{
        &PosixSerialPort::open,
        &SystemClock::shared(),
        backupFolderIn(homeFolder()),
        {},
    };
    return context;
}

}  // namespace ferrolink
