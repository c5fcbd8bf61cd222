/*
 * Builds the demo's simulated cables, one per radio model, each a SimulatedRadio with its own
 * sample image inside a RealTimeCable paced by the shared RealTimeClock. open() finds a cable by
 * the file name of a device path, opens it and points the shared ActiveCableClock at that cable's
 * clock, so the link times itself against the cable opened last. environment() hands these to the
 * workspace as lambdas that capture this, so the DemoCables must outlive the environment it
 * returns. The fault switches change every cable's radio or cable in place, all at once.
 */
#include "app/demo/demo_cables.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "doctor/radio_check.hpp"
#include "link/norix_serial_error.hpp"
#include "link/port_configuration.hpp"
#include "sim/radio_frames.hpp"
#include "sim/sample_image.hpp"

namespace ferrolink::demo {

namespace {

/// The serial number of the other radio the "another radio attached" fault puts on a cable.
constexpr std::string_view anotherSerial = "AN0THER77";

// open() compares this name against the file name of a path, so "/dev/ttyUSB-simulated-ZP5K" and
// the bare name find the same cable.
std::string deviceName(RadioModel model) {
    return "ttyUSB-simulated-" + std::string(rawValue(model));
}

}  // namespace

DemoCables::DemoCables(double speed) : pace_(speed) {
    // Seeds start at 11 and rise by one per model, so each radio gets a different sample image,
    // and the same one on every run.
    std::uint64_t seed = 11;
    for (RadioModel model : allRadioModels) {
        sim::SampleImageOptions image;
        image.seed = seed++;
        auto cable = std::make_unique<sim::RealTimeCable>(
            sim::SimulatedRadio(model, sim::makeSampleImage(image)), pace_);
        // The full-pass driver waits out this same constant (scaled by the demo speed) before it
        // verifies.
        cable->setRestartAfterWrite(restartDelay);
        cables_.push_back({deviceName(model), model, std::move(cable)});
    }
    // Before any cable is opened the clock follows the first cable, so active is set from
    // construction on; this relies on allRadioModels being non-empty, since front() of an empty
    // vector is undefined.
    clock_.active = &cables_.front().cable->clock();
}

DemoCables::~DemoCables() = default;

std::vector<std::string> DemoCables::deviceNames() const {
    std::vector<std::string> names;
    for (const Cable& cable : cables_) {
        names.push_back(cable.name);
    }
    return names;
}

std::unique_ptr<SerialPort> DemoCables::open(const std::string& path) {
    // Only the last path component counts; any folder in front of it is ignored.
    const std::string name = std::filesystem::path(path).filename().string();
    for (Cable& cable : cables_) {
        if (cable.name == name) {
            auto port = cable.cable->opener()(path);
            // The clock is switched only after the opener returns, so if it throws the clock stays
            // on the previous cable.
            clock_.active = &cable.cable->clock();
            return port;
        }
    }
    // An unknown name fails the way a missing device does, with the ENOENT message.
    throw NorixSerialError::openFailed(std::strerror(ENOENT));
}

WorkspaceEnvironment DemoCables::environment(FileChooser& files) {
    WorkspaceEnvironment environment;
    environment.radio.openPort = [this](const std::string& path) { return open(path); };
    environment.radio.clock = &clock_;
    environment.radio.backupFolder = LinkContext::system().backupFolder;
    environment.deviceNames = [this] { return deviceNames(); };
    // The lambda copies environment.radio as it stands here, so openPort, clock and backupFolder
    // must be set before this line; anything set later is not in its copy.
    environment.releaseCable = [context = environment.radio](const std::string& path) {
        NorixSerialReader::releaseConnection(path, context);
    };
    environment.files = &files;
    // A simulated cable has no device, driver or holder to check: only the radio on it.
    environment.checkCable = [](const std::string& port, const std::optional<LinkContext>& radio) {
        doctor::CableReport report{
            port,
            {{"device", doctor::Finding::passed, "Device " + port + ": a simulated cable", {}}}};
        if (radio) {
            report.checks.push_back(doctor::radioCheck(port, *radio));
        }
        return report;
    };
    return environment;
}

void DemoCables::setRadiosSilent(bool silent) {
    for (Cable& cable : cables_) {
        cable.cable->withRadio([silent](sim::SimulatedRadio& radio) {
            // Clearing first means turning silence off removes it and turning it on twice still
            // leaves a single silence fault; any other reply faults on the radio are dropped as
            // well.
            radio.faults().replies.clear();
            if (silent) {
                radio.faults().replies.push_back(sim::ReplyFault::silence(sim::RequestMatch{}));
            }
        });
    }
}

void DemoCables::setCablePulledDuringTransfers(bool pulled) {
    for (Cable& cable : cables_) {
        // With the fault on, each cable drops after requestsBeforePull (250) requests; nullopt
        // turns the pull off.
        cable.cable->setPullAfterRequests(pulled ? std::optional(requestsBeforePull)
                                                 : std::nullopt);
    }
}

void DemoCables::setAnotherRadioAttached(bool attached) {
    for (Cable& cable : cables_) {
        // Turning the fault off puts back the model's default serial.
        const auto serial = attached ? anotherSerial : sim::RadioFrames::defaultSerial(cable.model);
        cable.cable->withRadio([&](sim::SimulatedRadio& radio) {
            radio.setIdentity(sim::RadioFrames::identityFrame(cable.model, serial));
        });
    }
}

// Only a string that strtod parses to its end and that is above 0 and below 1e6 is used: "2.5"
// gives 2.5, while "2x", "0", "-3", "abc", "inf" and "nan" all give 1.0.
double demoSpeedFromEnvironment() {
    const char* text = std::getenv("FERROLINK_DEMO_SPEED");
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double speed = std::strtod(text, &end);
    return end != text && *end == '\0' && speed > 0 && speed < 1e6 ? speed : 1.0;
}

}  // namespace ferrolink::demo
