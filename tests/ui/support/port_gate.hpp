#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "link/serial_port.hpp"

namespace ferrolink::test_support {

/// Holds a radio operation in the middle, so that a test can look at the window while it runs.
/// Wraps a port opener; once armed, the first port to reach its `n`th write (counted per port
/// from 1) stops its thread there until released. The operation's thread waits; the interface
/// thread keeps running.
///
///     gate.pauseAtWrite(300);          // some 300 requests into the transfer
///     press("Read Radio");
///     ASSERT_TRUE(waitUntil([&] { return gate.paused(); }));
///     ... look at the window ...
///     gate.release();
class PortGate {
public:
    explicit PortGate(PortOpener inner);
    /// Lets a held port go.
    ~PortGate();
    PortGate(const PortGate&) = delete;
    PortGate& operator=(const PortGate&) = delete;

    /// The opener to give the workspace.
    PortOpener opener();

    /// Arms the gate for one hold at the `write`th write of a port.
    void pauseAtWrite(int write);
    /// Whether a port is held in the gate now.
    bool paused() const;
    /// Lets the held port go on.
    void release();

private:
    friend class GatedPort;
    /// Called by a port before its `write`th write; holds it there if the gate is armed for it.
    void beforeWrite(int write);

    PortOpener inner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<int> armedAt_;
    bool holding_ = false;
};

}  // namespace ferrolink::test_support
