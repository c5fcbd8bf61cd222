#pragma once

#include <iosfwd>

namespace ferrolink::cli {

/// The process's controlling terminal ("/dev/tty"), open for writing for the life of the program,
/// so that a question reaches the technician whatever standard error points at; null when the
/// process has none.
std::ostream* controllingTerminal();

/// Discards what was typed at the terminal `fd` and not read yet: its input queue.
void discardTypedInput(int fd);

}  // namespace ferrolink::cli
