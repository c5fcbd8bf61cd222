#include "sim/real_time_cable.hpp"

namespace ferrolink::sim {

/// A port on a real-time cable: each call runs on the simulated cable with the lock held; a wait
/// for input also sleeps until the real clock has reached the moment the wait ended.
class RealTimePort final : public SerialPort {
public:
    RealTimePort(RealTimeCable& cable, std::unique_ptr<SerialPort> inner)
        : cable_(cable), inner_(std::move(inner)) {
        SimulatedRadio& radio = cable_.cable_.radio();
        radio.clearLog();
        storedAtOpen_ = radio.storedWrites();
        pullAfter_ = cable_.pullAfter_;
    }

    ~RealTimePort() override {
        std::lock_guard lock(cable_.mutex_);
        SimulatedRadio& radio = cable_.cable_.radio();
        if (cable_.restartDelay_ && radio.storedWrites() > storedAtOpen_ && !pulled_) {
            cable_.restartDue_ = cable_.pace_.now() + *cable_.restartDelay_;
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
    bool waitForInput(Duration limit, std::size_t count) override {
        Duration until{};
        bool ready = false;
        {
            const auto lock = begin();
            // The simulated cable moves its time to the arrival of the bytes or the deadline.
            ready = inner_->waitForInput(limit, count);
            until = cable_.cable_.clock().now();
        }
        cable_.pace(until);
        return ready;
    }

private:
    /// Locks the cable and pulls it once the radio has had the requests it may have on this port.
    std::unique_lock<std::mutex> begin() {
        std::unique_lock lock(cable_.mutex_);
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

RealTimeCable::RealTimeCable(SimulatedRadio radio, RealTimeClock& pace, WireTiming timing)
    : pace_(pace), cable_(std::move(radio), timing) {}

RealTimeCable::~RealTimeCable() = default;

PortOpener RealTimeCable::opener() {
    return [this](const std::string& path) -> std::unique_ptr<SerialPort> {
        std::lock_guard lock(mutex_);
        // Nothing is awaited between operations: the cable's time jumps to the real time here.
        cable_.clock().advanceTo(pace_.now());
        restartIfDue();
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

void RealTimeCable::pace(Duration instant) {
    pace_.sleepUntil(instant);
}

void RealTimeCable::restartIfDue() {
    if (restartDue_ && pace_.now() >= *restartDue_) {
        restartDue_.reset();
        cable_.radio().powerCycle();
    }
}

Duration RealTimeCable::PacedClock::now() {
    std::lock_guard lock(cable_.mutex_);
    return cable_.cable_.clock().now();
}

void RealTimeCable::PacedClock::sleep(Duration duration) {
    Duration until{};
    {
        std::lock_guard lock(cable_.mutex_);
        cable_.cable_.clock().advance(duration);
        until = cable_.cable_.clock().now();
    }
    cable_.pace(until);
}

WallTime RealTimeCable::PacedClock::wallTime() {
    return cable_.pace_.wallTime();
}

}  // namespace ferrolink::sim
