#include "sim/real_time_cable.hpp"

namespace ferrolink::sim {

/// A port on a real-time cable: each call runs on the simulated cable with the lock held, after
/// the simulated clock has caught up with the real one.
class RealTimePort final : public SerialPort {
public:
    RealTimePort(RealTimeCable& cable, std::unique_ptr<SerialPort> inner)
        : cable_(cable), inner_(std::move(inner)) {
        cable_.cable_.radio().clearLog();
        storedAtOpen_ = cable_.cable_.radio().storedWrites();
        pullAfter_ = cable_.pullAfter_;
    }

    ~RealTimePort() override {
        std::lock_guard lock(cable_.mutex_);
        cable_.catchUp();
        SimulatedRadio& radio = cable_.cable_.radio();
        if (cable_.restartDelay_ && radio.storedWrites() > storedAtOpen_ && !pulled_) {
            cable_.restartDue_ = cable_.clock_.now() + *cable_.restartDelay_;
        }
        if (pulled_) {
            radio.plugCableIn();
        }
        radio.clearLog();
        inner_.reset();
    }

    int applyLineSettings() override {
        const auto lock = begin();
        return inner_->applyLineSettings();
    }
    int setModemLines(bool asserted) override {
        const auto lock = begin();
        return inner_->setModemLines(asserted);
    }
    void flush() override {
        const auto lock = begin();
        inner_->flush();
    }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        const auto lock = begin();
        return inner_->read(into, capacity);
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        const auto lock = begin();
        return inner_->write(from, count);
    }
    void waitForInput(Duration limit) override {
        Duration wake{};
        {
            const auto lock = begin();
            // The simulated cable moves its own clock to the next arrival or the deadline.
            inner_->waitForInput(limit);
            wake = cable_.cable_.clock().now();
        }
        cable_.clock_.sleepUntil(wake);
    }

private:
    /// Locks the cable, brings its simulated clock up to the real time, and pulls the cable once
    /// the radio has had the requests it may have on this port.
    std::unique_lock<std::mutex> begin() {
        std::unique_lock lock(cable_.mutex_);
        cable_.catchUp();
        SimulatedRadio& radio = cable_.cable_.radio();
        if (!pulled_ && pullAfter_ && radio.received().size() >= *pullAfter_) {
            pulled_ = true;
            radio.pullCable();
        }
        return lock;
    }

    RealTimeCable& cable_;
    std::unique_ptr<SerialPort> inner_;
    std::size_t storedAtOpen_ = 0;
    std::optional<std::size_t> pullAfter_;
    bool pulled_ = false;
};

RealTimeCable::RealTimeCable(SimulatedRadio radio, RealTimeClock& clock, WireTiming timing)
    : clock_(clock), cable_(std::move(radio), timing) {
    cable_.clock().advanceTo(clock_.now());
}

RealTimeCable::~RealTimeCable() = default;

PortOpener RealTimeCable::opener() {
    return [this](const std::string& path) -> std::unique_ptr<SerialPort> {
        std::lock_guard lock(mutex_);
        catchUp();
        auto inner = cable_.opener()(path);
        return std::make_unique<RealTimePort>(*this, std::move(inner));
    };
}

void RealTimeCable::setRestartAfterWrite(std::optional<Duration> delay) {
    std::lock_guard lock(mutex_);
    restartDelay_ = delay;
}

void RealTimeCable::setPullAfterRequests(std::optional<std::size_t> frames) {
    std::lock_guard lock(mutex_);
    pullAfter_ = frames;
}

std::size_t RealTimeCable::portsOpened() const {
    std::lock_guard lock(mutex_);
    return cable_.portsOpened();
}

std::size_t RealTimeCable::portsClosed() const {
    std::lock_guard lock(mutex_);
    return cable_.portsClosed();
}

void RealTimeCable::catchUp() {
    cable_.clock().advanceTo(clock_.now());
    if (restartDue_ && clock_.now() >= *restartDue_) {
        restartDue_.reset();
        cable_.radio().powerCycle();
    }
}

}  // namespace ferrolink::sim
