/*
 * Lets a test stop one port of a radio operation just before a chosen write and free it later.
 * Each port made by opener() is wrapped in a GatedPort that numbers its own writes from 1 and
 * calls beforeWrite ahead of each one. pauseAtWrite arms a number, and the first port to reach it
 * waits on the condition variable until release() or the destructor clears holding_.
 */
#include "support/port_gate.hpp"

#include "sim/forwarding_port.hpp"

namespace ferrolink::test_support {

/// A port that counts its writes and passes each through the gate.
class GatedPort final : public sim::ForwardingPort {
public:
    GatedPort(PortGate& gate, std::unique_ptr<SerialPort> inner)
        : ForwardingPort(std::move(inner)), gate_(gate) {}

    IoResult write(const std::uint8_t* from, std::size_t count) override {
        gate_.beforeWrite(++writes_);
        return ForwardingPort::write(from, count);
    }

private:
    PortGate& gate_;
    int writes_ = 0;
};

PortGate::PortGate(PortOpener inner) : inner_(std::move(inner)) {}

PortGate::~PortGate() {
    std::lock_guard lock(mutex_);
    armedAt_.reset();
    holding_ = false;
    changed_.notify_all();
}

PortOpener PortGate::opener() {
    // The lambda keeps a pointer to this gate, so the gate must outlive every port it opens.
    return [this](const std::string& path) -> std::unique_ptr<SerialPort> {
        return std::make_unique<GatedPort>(*this, inner_(path));
    };
}

void PortGate::pauseAtWrite(int write) {
    std::lock_guard lock(mutex_);
    armedAt_ = write;
}

bool PortGate::paused() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void PortGate::release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
}

void PortGate::beforeWrite(int write) {
    std::unique_lock lock(mutex_);
    if (armedAt_ != write) {
        return;
    }
    // Disarming before the wait makes the hold one-shot: a later write with the same number, on
    // this port or another, passes.
    armedAt_.reset();
    holding_ = true;
    changed_.wait(lock, [this] { return !holding_; });
}

}  // namespace ferrolink::test_support
