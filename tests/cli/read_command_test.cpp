// read: one radio or several at once, text and JSON, the window's texts for every failure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cable_runs.hpp"
#include "cli_bench.hpp"
#include "formats/digest.hpp"
#include "formats/file_reading.hpp"
#include "formats/time_text.hpp"
#include "link/identity.hpp"
#include "sim/radio_frames.hpp"
#include "support/file_contents.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Runs the read subcommand against simulated radios attached to a CliBench. It checks the backup
// and manifest files a read leaves, its text and JSON outcomes, and the exit status of each
// failure. A read of one cable writes its files straight into the backup folder. Reads of several
// cables each get a folder named by cablesOf, stamp their files in the same virtual second, and
// report in the order given. Failures are set up through the simulated radio's fault settings;
// each must leave no backup, an empty stdout in text mode, and a JSON outcome naming the failed
// step.
const std::string usb0 = "/dev/ttyUSB0";
const std::string usb1 = "/dev/ttyUSB1";

// Formats the cable's virtual wall time as a file stamp, and the tests expect backup names made of
// the model, a dash and this stamp.
std::string stampOf(sim::SimulatedCable& cable) {
    return localFileStamp(cable.clock().wallTime());
}

TEST(ReadCommandTest, ReadsAndBacksUpBesideTheWindowsBackups) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    ASSERT_EQ(bench.run({"read", "--model", "ZP5K", "--port", usb0}), 0) << bench.err();

    const std::string stem = "ZP5K-" + stampOf(cable);
    // With one cable the two files sit directly in the backup folder, named <model>-<stamp> with
    // .json and .norixraw.
    EXPECT_EQ(bench.backupFiles(), (std::vector<std::string>{stem + ".json", stem + ".norixraw"}));
    const fs::path raw = bench.backups() / (stem + ".norixraw");
    // The raw backup matches the radio's memory byte for byte, and the read leaves no stored
    // writes.
    EXPECT_EQ(test_support::contentsOf(raw), cable.radio().memory());
    const std::string identity = NorixSerialReader::printableIdentity(cable.radio().identity());
    EXPECT_EQ(bench.out(),
              "/dev/ttyUSB0: ZP5K read and backed up.\n"
              "  Radio identity: " +
                  identity + "\n  Backup: " + raw.string() +
                  "\n  Manifest: " + (bench.backups() / (stem + ".json")).string() + "\n");
    EXPECT_EQ(bench.err(), "");
    EXPECT_EQ(cable.radio().storedWrites(), 0u);
}

TEST(ReadCommandTest, JSONOneObjectPerRadio) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5ki);
    // The model is accepted in lower case and reported as ZP5Ki.
    ASSERT_EQ(bench.run({"read", "--model", "zp5ki", "--port", usb0, "--json"}), 0);
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string stem = (bench.backups() / ("ZP5Ki-" + stampOf(cable))).string();
    const nlohmann::json expected = {
        {"port", usb0},
        {"model", "ZP5Ki"},
        {"result", "read"},
        {"radio_identity", NorixSerialReader::printableIdentity(cable.radio().identity())},
        {"backup", stem + ".norixraw"},
        {"manifest", stem + ".json"},
    };
    EXPECT_EQ(lines[0], expected);
    const auto manifest = nlohmann::json::parse(readFileText(stem + ".json", 1 << 20));
    // The manifest records the SHA-256 hex digest of the raw backup file.
    EXPECT_EQ(manifest["sha256"], sha256Hex(test_support::contentsOf(stem + ".norixraw")));
}

// One failure setup: name tags each check, and attach prepares the bench or leaves it empty so the
// port does not exist. status and text are the expected exit code and stderr.
struct ReadFailureCase {
    const char* name;
    std::function<void(CliBench&)> attach;
    int status;
    std::string text;
};

TEST(ReadCommandTest, FailuresGiveTheirTextAndStatusAndNoBackup) {
    const std::string stopped =
        "/dev/ttyUSB0: ZP5K read stopped safely. No write was attempted.\n  ";
    const ReadFailureCase cases[] = {
        {"no such cable", [](CliBench&) {}, 3,
         stopped + "Could not open the programming cable: No such file or directory\n"},
        {"cable refuses its settings",
         [](CliBench& bench) {
             // The cable refuses its line settings with EIO, which gives status 3 like a missing
             // cable.
             bench.attach(usb0, RadioModel::zp5k).radio().faults().port.lineSettingsError = EIO;
         },
         3, stopped + "Could not configure the programming cable: Input/output error\n"},
        {"radio off",
         [](CliBench& bench) {
             // The radio stays silent on the connection request, as a radio that is switched off
             // would.
             bench.attach(usb0, RadioModel::zp5k)
                 .radio()
                 .faults()
                 .replies.push_back(
                     sim::ReplyFault::silence(sim::RequestMatch{}.command(sim::connectionRequest)));
         },
         4,
         stopped + "The cable opened, but the radio did not return the Norix connection "
                   "acknowledgement. Confirm the radio is powered on and firmly seated.\n"},
        {"wrong radio",
         [](CliBench& bench) {
             // The radio is a ZP5Ki with serial KI0000042, so the message names what it found and
             // the --model to use instead.
             auto& radio = bench.attach(usb0, RadioModel::zp5ki).radio();
             radio.setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5ki, "KI0000042"));
         },
         4,
         stopped + "The connected radio did not identify as a ZP5K (" +
             NorixSerialReader::printableIdentity(
                 sim::RadioFrames::identityFrame(RadioModel::zp5ki, "KI0000042")) +
             "). Nothing was read or changed. It identifies as a ZP5Ki: run the command again "
             "with --model ZP5Ki.\n"},
        {"radio stops answering",
         [](CliBench& bench) {
             // Silence from the request at 64000 makes the error name that address in hex: 64000
             // is 0x0FA00.
             bench.attach(usb0, RadioModel::zp5k)
                 .radio()
                 .faults()
                 .replies.push_back(
                     sim::ReplyFault::silence(sim::RequestMatch{}.command(0x01C7).at(64000)));
         },
         4,
         stopped + "The radio stopped responding while reading address 0x0FA00. No write was "
                   "attempted.\n"},
    };
    for (const auto& [name, attach, status, text] : cases) {
        CliBench bench;
        attach(bench);
        EXPECT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0}), status) << name;
        EXPECT_EQ(bench.err(), text) << name;
        EXPECT_EQ(bench.out(), "") << name;
        EXPECT_TRUE(bench.backupFiles().empty()) << name;

        // The same failure in JSON gives one outcome with the same status; its error is the text
        // after the first line, without the two-space indent and the newline.
        ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0, "--json"}), status) << name;
        const auto lines = bench.jsonLines();
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0]["result"], "failed") << name;
        EXPECT_EQ(lines[0]["failed_step"], "read") << name;
        EXPECT_EQ(lines[0]["exit_code"], status) << name;
        EXPECT_EQ("  " + lines[0]["error"].get<std::string>() + "\n",
                  text.substr(text.find('\n') + 1))
            << name;
    }
}

TEST(ReadCommandTest, SeveralCablesAtOnceEachInItsOwnFolder) {
    CliBench bench;
    // Different seeds give the radios different memory, so each backup can be matched to its own
    // radio.
    auto& first = bench.attach(usb0, RadioModel::zp5k, {.seed = 1});
    auto& second = bench.attach(usb1, RadioModel::zp5k, {.seed = 2});
    ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0, "-p", usb1}), 0) << bench.err();

    // Both radios are read in the same (virtual) second; their files cannot collide.
    ASSERT_EQ(stampOf(first), stampOf(second));
    const std::string stem = "ZP5K-" + stampOf(first);
    EXPECT_EQ(
        bench.backupFiles(),
        (std::vector<std::string>{"ttyUSB0/" + stem + ".json", "ttyUSB0/" + stem + ".norixraw",
                                  "ttyUSB1/" + stem + ".json", "ttyUSB1/" + stem + ".norixraw"}));
    EXPECT_EQ(test_support::contentsOf(bench.backups() / "ttyUSB0" / (stem + ".norixraw")),
              first.radio().memory());
    EXPECT_EQ(test_support::contentsOf(bench.backups() / "ttyUSB1" / (stem + ".norixraw")),
              second.radio().memory());
    // Outcomes come in the order the cables were given.
    EXPECT_LT(bench.out().find(usb0 + ": "), bench.out().find(usb1 + ": "));
}

TEST(ReadCommandTest, EachCablesFolderIsNamedAfterItsDevice) {
    const std::pair<std::vector<std::string>, std::vector<fs::path>> cases[] = {
        {{usb0}, {""}},
        {{usb0, usb1}, {"ttyUSB0", "ttyUSB1"}},
        {{"/dev/pts/3", "/dev/serial/by-id/usb-1a86-if00", "/home/me/cable"},
         {"pts-3", "serial-by-id-usb-1a86-if00", "cable"}},
    };
    for (const auto& [ports, folders] : cases) {
        // With one port, cablesOf keeps the base folder; with several, each port gets a subfolder
        // derived from its path. Under /dev the prefix is dropped and further slashes become
        // dashes, so /dev/serial/by-id/usb-1a86-if00 gives serial-by-id-usb-1a86-if00, while
        // /home/me/cable gives just cable.
        const auto cables = cablesOf(ports, "/b");
        ASSERT_EQ(cables.size(), ports.size());
        for (std::size_t index = 0; index < ports.size(); ++index) {
            EXPECT_EQ(cables[index].port, ports[index]);
            EXPECT_EQ(cables[index].folder,
                      folders[index].empty() ? fs::path("/b") : fs::path("/b") / folders[index]);
        }
    }
}

TEST(ReadCommandTest, OneCableFailingStopsOnlyItsRadio) {
    CliBench bench;
    auto& good = bench.attach(usb1, RadioModel::zp5k);
    // The ttyUSB0 cable is pulled at the request at 30000, while the read on ttyUSB1 still
    // completes.
    bench.attach(usb0, RadioModel::zp5k).radio().faults().cablePulledAt =
        sim::RequestMatch{}.command(0x01C7).at(30000);
    // The run exits with the failing cable's status 3, and only ttyUSB1's files are kept.
    EXPECT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0, "-p", usb1, "--json"}), 3);

    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["port"], usb0);
    EXPECT_EQ(lines[0]["result"], "failed");
    EXPECT_THAT(lines[0]["error"].get<std::string>(),
                HasSubstr("Could not configure the programming cable"));
    EXPECT_EQ(lines[1]["port"], usb1);
    EXPECT_EQ(lines[1]["result"], "read");
    const std::string stem = "ZP5K-" + stampOf(good);
    EXPECT_EQ(bench.backupFiles(), (std::vector<std::string>{"ttyUSB1/" + stem + ".json",
                                                             "ttyUSB1/" + stem + ".norixraw"}));
    EXPECT_EQ(test_support::contentsOf(bench.backups() / "ttyUSB1" / (stem + ".norixraw")),
              good.radio().memory());
}

TEST(ReadCommandTest, CommandLinesThatAreNotValid) {
    // Each of these ends with status 2 and nothing on stdout; /dev/ttyUSB0 and /tmp/ttyUSB0 would
    // both map to the folder ttyUSB0, and a port given without -p is an unexpected argument.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"read", "-m", "ZP5K"}, "--port is required"},
        {{"read", "-p", usb0}, "--model is required"},
        {{"read", "-m", "ZP6", "-p", usb0},
         "--model: ZP6 is not a radio model; choose ZP5K or ZP5Ki"},
        {{"read", "-m", "ZP5K", "-p", usb0, "-p", usb0},
         "--port /dev/ttyUSB0 is given more than once."},
        {{"read", "-m", "ZP5K", "-p", usb0, "-p", "/tmp/ttyUSB0"},
         "Two cables are named ttyUSB0; their files would share one folder."},
        {{"read", "-m", "ZP5K", "-p", usb0, "-p", "/dev/"}, "--port /dev/ does not name a device."},
        {{"read", "-m", "ZP5K", "-p", usb0, usb1},
         "The following argument was not expected: /dev/ttyUSB1"},
        {{}, "A subcommand is required"},
        {{"erase"}, "erase is not a command of ferrolink-cli."},
    };
    for (const auto& [arguments, text] : cases) {
        CliBench bench;
        EXPECT_EQ(bench.run(arguments), 2) << text;
        EXPECT_THAT(bench.err(), HasSubstr(text));
        EXPECT_EQ(bench.out(), "");
    }
}

}  // namespace
}  // namespace ferrolink::cli::test
