/*
 * Runs the command-line program in-process against simulated cables. The constructor points the
 * console at string streams and the link factory at the attached cables, and any other port gets a
 * link that fails to open. `attach` registers one cable per port, `setInput` rebuilds standard
 * input around a buffer that runs the `onEnter` action on the first read, and `run` clears earlier
 * output and dispatches the machine commands plus the demo command. When the bench is destroyed,
 * it checks that every attached radio received only well-formed requests.
 */
#include "cli_bench.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/commands.hpp"
#include "cli/demo_command.hpp"
#include "link/norix_serial_error.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::cli::test {

/// Text typed at the terminal, handed out only after the technician's action.
class CliBench::EnterBuffer : public std::streambuf {
public:
    // `onEnter` is held by reference to the bench's member, so an action set through `onEnter`
    // after `setInput` still runs on the next read.
    EnterBuffer(std::string typed, std::function<void()>& onEnter)
        : typed_(std::move(typed)), onEnter_(onEnter) {}

protected:
    // On the first underflow the action runs, then the whole typed text becomes the get area. A
    // later underflow finds that area used up and returns eof. For example, typed "y\n" yields
    // 'y', then '\n', then eof; typed "" runs the action and gives eof at once.
    int_type underflow() override {
        if (!given_) {
            given_ = true;
            if (onEnter_) {
                onEnter_();
            }
            setg(typed_.data(), typed_.data(), typed_.data() + typed_.size());
        }
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    std::string typed_;
    std::function<void()>& onEnter_;
    bool given_ = false;
};

CliBench::CliBench() {
    // By default standard input is empty and not a terminal, so a command that reads it gets
    // end-of-file.
    setInput("", false);
    environment_.console.out = &out_;
    environment_.console.err = &err_;
    // The link is looked up on every call, so a cable attached after construction is still found.
    environment_.machine.link = [this](const std::string& port) {
        const auto found = cables_.find(port);
        if (found != cables_.end()) {
            return found->second->context();
        }
        // An unattached port gets a context whose opener throws `openFailed`, as a missing device
        // does, timed by the bench's own plan clock.
        return LinkContext{[](const std::string&) -> std::unique_ptr<SerialPort> {
                               throw NorixSerialError::openFailed("No such file or directory");
                           },
                           &planClock_,
                           {},
                           {}};
    };
    environment_.machine.backupFolder = backupFolder_;
    environment_.machine.fallbackFolder = fallbackFolder_;
    environment_.machine.deviceNames = [] {
        return std::vector<std::string>{"ttyUSB1", "null", "cu.SLAB_USBtoUART", "ttyS0", "ttyUSB0"};
    };
    environment_.machine.clock = &planClock_;
    environment_.machine.scratchFolder = scratch_.path();
}

CliBench::~CliBench() {
    // Only the program's own link layer talks to these radios: each request must be well formed.
    for (const auto& [port, cable] : cables_) {
        // The port is streamed so that a failure names the cable whose radio saw a malformed
        // request.
        EXPECT_TRUE(test_support::recordedNoViolation(cable->radio())) << port;
    }
}

sim::SimulatedCable& CliBench::attach(const std::string& port, RadioModel model,
                                      sim::SampleImageOptions image) {
    auto cable = std::make_unique<sim::SimulatedCable>(
        sim::SimulatedRadio(model, sim::makeSampleImage(image)));
    auto& attached = *cable;
    // Attaching again to the same port replaces and destroys the earlier cable, and any reference
    // returned for it dangles.
    cables_[port] = std::move(cable);
    return attached;
}

void CliBench::setInput(std::string typed, bool terminal) {
    // The old stream is dropped before the buffer it reads from is replaced.
    in_.reset();
    inBuffer_ = std::make_unique<EnterBuffer>(std::move(typed), onEnter_);
    in_ = std::make_unique<std::istream>(inBuffer_.get());
    environment_.console.in = in_.get();
    environment_.console.inIsTerminal = terminal;
}

int CliBench::run(const std::vector<std::string>& arguments) {
    // Both streams are emptied so that `out()`, `err()` and `jsonLines()` show only this run.
    out_.str({});
    err_.str({});
    std::vector<CommandRegistration> commands = machineCommands();
    commands.push_back(addDemoCommand);
    return cli::run(arguments, environment_, commands);
}

std::vector<nlohmann::json> CliBench::jsonLines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream text(out_.str());
    for (std::string line; std::getline(text, line);) {
        // A line that is not JSON makes `parse` throw, failing the test that asked.
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

std::vector<std::string> CliBench::backupFiles() const {
    std::vector<std::string> files;
    // A folder not yet made gives an empty list; the directory iterator would throw on it instead.
    if (!std::filesystem::exists(backupFolder_)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(backupFolder_)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().lexically_relative(backupFolder_).string());
        }
    }
    // Sorting makes the list independent of directory order, so tests can compare it with a fixed
    // list.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace ferrolink::cli::test
