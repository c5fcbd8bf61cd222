#pragma once

#include <memory>

#include "link/serial_port.hpp"

namespace ferrolink::sim {

/// A port that passes every call to the port it wraps; the ports that tests and benchmarks put
/// between the link and a cable derive from it and change one call.
class ForwardingPort : public SerialPort {
public:
    explicit ForwardingPort(std::unique_ptr<SerialPort> inner) : inner_(std::move(inner)) {}

    int applyLineSettings() override { return inner_->applyLineSettings(); }
    int setModemLines(bool asserted) override { return inner_->setModemLines(asserted); }
    void flush() override { inner_->flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        return inner_->read(into, capacity);
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        return inner_->write(from, count);
    }
    bool waitForInput(Duration limit, std::size_t count) override {
        return inner_->waitForInput(limit, count);
    }

private:
    std::unique_ptr<SerialPort> inner_;
};

}  // namespace ferrolink::sim
