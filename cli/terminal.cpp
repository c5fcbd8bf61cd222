/*
 * Opens the controlling terminal once, on first call, for writing, and discards unread typed
 * input.
 */
#include "cli/terminal.hpp"

#include <termios.h>

#include <fstream>

namespace ferrolink::cli {

std::ostream* controllingTerminal() {
    static std::ofstream terminal("/dev/tty");
    return terminal.is_open() ? &terminal : nullptr;
}

void discardTypedInput(int fd) {
    ::tcflush(fd, TCIFLUSH);
}

}  // namespace ferrolink::cli
