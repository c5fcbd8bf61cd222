#include "support/port_gate.hpp"

namespace ferrolink::test_support {

/// A port that counts its writes and stops at the armed one.
class GatedPort final : public SerialPort {
public:
    GatedPort(PortGate& gate, std::unique_ptr<SerialPort> inner, std::optional<int> armedAt)
        : gate_(gate), inner_(std::move(inner)), armedAt_(armedAt) {}

    int applyLineSettings() override { return inner_->applyLineSettings(); }
    int setModemLines(bool asserted) override { return inner_->setModemLines(asserted); }
    void flush() override { inner_->flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        return inner_->read(into, capacity);
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        ++writes_;
        if (armedAt_ && *armedAt_ == writes_) {
            gate_.beforeWrite(*armedAt_, writes_);
        }
        return inner_->write(from, count);
    }
    void waitForInput(Duration limit) override { inner_->waitForInput(limit); }

private:
    PortGate& gate_;
    std::unique_ptr<SerialPort> inner_;
    std::optional<int> armedAt_;
    int writes_ = 0;
};

PortGate::PortGate(PortOpener inner) : inner_(std::move(inner)) {}

PortGate::~PortGate() {
    release();
}

PortOpener PortGate::opener() {
    return [this](const std::string& path) -> std::unique_ptr<SerialPort> {
        auto inner = inner_(path);
        std::optional<int> armedAt;
        {
            std::lock_guard lock(mutex_);
            armedAt = armed_;
            armed_.reset();
        }
        return std::make_unique<GatedPort>(*this, std::move(inner), armedAt);
    };
}

void PortGate::pauseAtWrite(int write) {
    std::lock_guard lock(mutex_);
    armed_ = write;
    released_ = false;
}

bool PortGate::paused() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void PortGate::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void PortGate::beforeWrite(int, int) {
    std::unique_lock lock(mutex_);
    holding_ = true;
    changed_.wait(lock, [this] { return released_; });
    holding_ = false;
}

}  // namespace ferrolink::test_support
