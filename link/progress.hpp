#pragma once

#include <functional>
#include <string_view>

namespace ferrolink {

/// The stage a radio operation has reached.
enum class ProgressPhase {
    /// Opening the cable, the connection handshake and the identity.
    connecting,
    /// Memory blocks being read.
    reading,
    /// The write-preparation handshakes before the first block is written.
    preparing,
    /// Memory blocks being written.
    writing,
    /// The closing request, and for a read the backup being stored.
    closing,
};

/// One step of a radio operation: its phase and the blocks done of the blocks it will move.
struct Progress {
    ProgressPhase phase = ProgressPhase::connecting;
    int done = 0;
    int total = 0;

    bool operator==(const Progress&) const = default;
};

/// Called on the operation's own thread, after every block and at each change of phase. It must
/// return quickly and must not throw.
using ProgressCallback = std::function<void(const Progress&)>;

/// "Connecting", "Reading", "Preparing", "Writing" or "Closing".
std::string_view phaseName(ProgressPhase phase);

}  // namespace ferrolink
