#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "link/serial_port.hpp"

namespace ferrolink::test_support {

/// Holds a radio operation in the middle, so that a test can look at the window while it runs.
/// Wraps a port opener; once armed, the next port opened stops its thread in its `n`th write
/// until released. The operation's thread waits; the interface thread keeps running.
///
///     gate.pauseAtWrite(300);          // some 300 requests into the next transfer
///     press("Read Radio");
///     ASSERT_TRUE(waitUntil([&] { return gate.paused(); }));
///     ... look at the window ...
///     gate.release();
class PortGate {
public:
    explicit PortGate(PortOpener inner);
    ~PortGate();
    PortGate(const PortGate&) = delete;
    PortGate& operator=(const PortGate&) = delete;

    /// The opener to give the workspace.
    PortOpener opener();

    /// The next port opened pauses in its `write`th write (counted from 1).
    void pauseAtWrite(int write);
    /// Whether a port is held in the gate now.
    bool paused() const;
    /// Lets the held port go on; later ports pass freely until armed again.
    void release();

private:
    friend class GatedPort;
    /// Called by a port before each write with its count; waits while the gate holds it.
    void beforeWrite(int armedAt, int write);

    PortOpener inner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<int> armed_;
    bool holding_ = false;
    bool released_ = false;
};

}  // namespace ferrolink::test_support
