#include "support/port_gate.hpp"

namespace ferrolink::test_support {

/// A port that counts its writes and passes each through the gate.
class GatedPort final : public SerialPort {
public:
    GatedPort(PortGate& gate, std::unique_ptr<SerialPort> inner)
        : gate_(gate), inner_(std::move(inner)) {}

    int applyLineSettings() override { return inner_->applyLineSettings(); }
    int setModemLines(bool asserted) override { return inner_->setModemLines(asserted); }
    void flush() override { inner_->flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        return inner_->read(into, capacity);
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        gate_.beforeWrite(++writes_);
        return inner_->write(from, count);
    }
    void waitForInput(Duration limit) override { inner_->waitForInput(limit); }

private:
    PortGate& gate_;
    std::unique_ptr<SerialPort> inner_;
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
    armedAt_.reset();
    holding_ = true;
    changed_.wait(lock, [this] { return !holding_; });
}

}  // namespace ferrolink::test_support
