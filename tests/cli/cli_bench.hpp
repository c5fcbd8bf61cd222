#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/environment.hpp"
#include "model/radio_model.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"
#include "sim/virtual_clock.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::cli::test {

/// ferrolink-cli run in-process against simulated radios in virtual time: each attached cable is
/// a simulated radio of its own, with its own clock; any other port fails to open as a missing
/// device does. Backups go to a temporary folder; standard input, output and error are strings.
/// When the bench goes, it fails the running test if a radio received a request that was not
/// well formed.
///
///     CliBench bench;
///     bench.attach("/dev/ttyUSB0", RadioModel::zp5k);
///     EXPECT_EQ(bench.run({"read", "--model", "ZP5K", "--port", "/dev/ttyUSB0"}), 0);
///     EXPECT_THAT(bench.out(), HasSubstr("ZP5K read and backed up."));
class CliBench {
public:
    CliBench();
    ~CliBench();

    sim::SimulatedCable& attach(const std::string& port, RadioModel model,
                                sim::SampleImageOptions image = {});
    sim::SimulatedCable& cable(const std::string& port) { return *cables_.at(port); }

    /// Standard input: a terminal whose lines are `typed`, or not a terminal.
    void setInput(std::string typed, bool terminal);
    /// Called when the program reads standard input, before it gets the typed text: the
    /// technician acting (power-cycling the radios) before pressing Enter.
    void onEnter(std::function<void()> action) { onEnter_ = std::move(action); }
    /// Standard error is a terminal of `width` columns.
    void setErrorTerminal(int width) {
        environment_.console.errIsTerminal = true;
        environment_.console.width = width;
    }

    /// Runs the program with `arguments` (without the program's name); returns the exit status.
    /// Output of earlier runs is cleared first.
    int run(const std::vector<std::string>& arguments);

    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }
    /// Standard output's lines, each parsed as JSON.
    std::vector<nlohmann::json> jsonLines() const;

    /// The backup folder; its name has blanks, as the real one has.
    const std::filesystem::path& backups() const { return backupFolder_; }
    /// Where a record goes that cannot be saved in the backup folder; not made in advance.
    const std::filesystem::path& fallback() const { return fallbackFolder_; }
    const std::filesystem::path& scratch() const { return scratch_.path(); }
    /// Every regular file under the backup folder, relative to it, sorted.
    std::vector<std::string> backupFiles() const;
    Environment& environment() { return environment_; }

private:
    class EnterBuffer;

    test_support::TempFolder backups_;
    std::filesystem::path backupFolder_ = backups_.path() / "Norix Radio Backups";
    std::filesystem::path fallbackFolder_ = backups_.path() / "state" / "ferrolink";
    test_support::TempFolder scratch_;
    std::map<std::string, std::unique_ptr<sim::SimulatedCable>> cables_;
    sim::VirtualClock planClock_;
    std::unique_ptr<EnterBuffer> inBuffer_;
    std::unique_ptr<std::istream> in_;
    std::function<void()> onEnter_;
    std::ostringstream out_;
    std::ostringstream err_;
    Environment environment_;
};

}  // namespace ferrolink::cli::test
