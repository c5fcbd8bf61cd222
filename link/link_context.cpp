#include "link/link_context.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

const LinkContext& LinkContext::system() {
    static const LinkContext context{
        &PosixSerialPort::open,
        &SystemClock::shared(),
        homeFolder() / "Documents" / "Norix Radio Backups",
        {},
    };
    return context;
}

}  // namespace ferrolink
