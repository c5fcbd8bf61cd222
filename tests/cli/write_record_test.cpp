// No radio is written without its record: the room check counts every cable of the run that
// saves into the same file system, and a record that the backup folder refuses after the write
// goes to the fallback folder, the write verified in the same run all the same.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_bench.hpp"
#include "formats/rcd_document.hpp"
#include "link/frames.hpp"
#include "programming/write_room.hpp"
#include "sim/forwarding_port.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
namespace Command = NorixSerialReader::Command;

const std::string usb0 = "/dev/ttyUSB0";

/// What one cable's write saves afterwards, as the room check counts it: the pending record, the
/// read-back and the report, with their JSON files.
constexpr std::uintmax_t recordsOfOneWrite =
    3 * radioImageSize + 3 * NorixSerialReader::recordJSONBudget;

/// Every link of the bench's machine finds `bytes` free in the backup folder's file system.
void withFreeSpace(CliBench& bench, std::uintmax_t bytes) {
    Machine& machine = bench.environment().machine;
    machine.link = [inner = machine.link, bytes](const std::string& port) {
        LinkContext link = inner(port);
        link.freeSpace = [bytes](const fs::path&) { return bytes; };
        return link;
    };
}

struct SharedRoomCase {
    const char* name;
    int cables;
    int roomFor;
};

TEST(WriteRoomTest, CablesSavingIntoOneFileSystemShareItsRoom) {
    const SharedRoomCase cases[] = {
        {"three cables, room for two", 3, 2},
        {"three cables, room for three", 3, 3},
        {"fourteen cables, room for three", 14, 3},
    };
    for (const SharedRoomCase& c : cases) {
        CliBench bench;
        std::vector<std::string> arguments{"program", "-m", "ZP5K", "--json"};
        for (int index = 0; index < c.cables; ++index) {
            const std::string port = "/dev/ttyUSB" + std::to_string(index);
            bench.attach(port, RadioModel::zp5k);
            arguments.insert(arguments.end(), {"-p", port});
        }
        withFreeSpace(bench, c.roomFor * recordsOfOneWrite + NorixSerialReader::recordSpaceMargin);

        const int status = bench.run(arguments);
        int programmed = 0;
        for (const nlohmann::json& outcome : bench.jsonLines()) {
            const std::string port = outcome["port"];
            const std::size_t blocks =
                bench.cable(port).radio().countReceived(Command::memoryWrite);
            if (outcome["result"] == "programmed") {
                ++programmed;
                EXPECT_TRUE(outcome.contains("pending_record")) << c.name << " " << port;
            } else {
                // Refused before the first block, with the folder that lacks the room.
                EXPECT_EQ(outcome["failed_step"], "write") << c.name << " " << port;
                EXPECT_THAT(outcome["error"].get<std::string>(),
                            HasSubstr("not enough free space for the records of the write"));
                EXPECT_EQ(blocks, 0u) << c.name << " " << port;
            }
        }
        EXPECT_EQ(programmed, c.roomFor) << c.name;
        EXPECT_EQ(status, c.roomFor == c.cables ? 0 : 7) << c.name;
    }
}

/// A cable that calls `act` when the radio has been sent `after` blocks.
class BlockHookPort final : public sim::ForwardingPort {
public:
    BlockHookPort(std::unique_ptr<SerialPort> inner, std::function<void()> act, int after)
        : ForwardingPort(std::move(inner)), act_(std::move(act)), after_(after) {}
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        // A 200-byte block write is the only frame of 231 bytes.
        if (count == 231 && ++blocks_ == after_) {
            act_();
        }
        return ForwardingPort::write(from, count);
    }

private:
    std::function<void()> act_;
    int after_;
    int blocks_ = 0;
};

/// During the write, another program takes the name the record of the backup in `folder` was
/// to have: the backup folder refuses the record although the room check passed.
void recordRefusedDuringTheWrite(CliBench& bench, const fs::path& folder) {
    Machine& machine = bench.environment().machine;
    machine.link = [inner = machine.link, folder](const std::string& port) {
        LinkContext link = inner(port);
        const auto takeTheName = [folder] {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".norixraw") {
                    fs::create_directory(folder / (entry.path().stem().string() + "-pending.json"));
                }
            }
        };
        link.openPort = [opener = link.openPort, takeTheName](const std::string& path) {
            return std::unique_ptr<SerialPort>(
                std::make_unique<BlockHookPort>(opener(path), takeTheName, 300));
        };
        return link;
    };
}

/// The files of a folder that end in `suffix`.
std::vector<fs::path> filesEndingIn(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().string().ends_with(suffix)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

struct FallbackCase {
    const char* name;
    bool terminal;
    bool fallbackRefused;
    /// What the run's JSON outcome says.
    std::string result;
    bool recordInFallback;
    /// A restore of the radio's backup in place of the company write.
    bool restore = false;
};

TEST(FallbackRecordTest, ARecordRefusedAfterTheWriteGoesToTheFallbackFolderAndIsStillVerified) {
    const FallbackCase cases[] = {
        {"at a terminal", true, false, "verified", true},
        {"without a terminal", false, false, "programmed", true},
        {"at a terminal, the fallback folder refused too", true, true, "verified", false},
        {"without a terminal, the fallback folder refused too", false, true, "programmed", false},
        {"a restore at a terminal", true, false, "verified", true, true},
        {"a restore without a terminal", false, false, "restored", true, true},
    };
    for (const FallbackCase& c : cases) {
        CliBench bench;
        auto& cable = bench.attach(usb0, RadioModel::zp5k);
        recordRefusedDuringTheWrite(bench, bench.backups());
        bench.setInput("\n", c.terminal);
        bench.onEnter([&] { cable.radio().powerCycle(); });
        if (c.fallbackRefused) {
            fs::create_directories(bench.fallback().parent_path());
            std::ofstream(bench.fallback()) << "not a folder";
        }

        std::vector<std::string> arguments{"program", "-m", "ZP5K", "-p", usb0, "--json"};
        if (c.restore) {
            ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0}), 0) << c.name;
            const fs::path backup = filesEndingIn(bench.backups(), ".norixraw").at(0);
            arguments = {"restore", backup.string(), "-p", usb0, "--yes", "--json"};
        }
        EXPECT_EQ(bench.run(arguments), 7) << c.name << "\n" << bench.err();
        ASSERT_EQ(bench.jsonLines().size(), 1u) << c.name;
        const nlohmann::json outcome = bench.jsonLines().front();
        EXPECT_EQ(outcome["result"], c.result) << c.name;
        EXPECT_EQ(outcome["exit_code"], 7) << c.name;
        EXPECT_THAT(outcome.value("record_error", ""), HasSubstr("-pending.json")) << c.name;
        EXPECT_EQ(cable.radio().countReceived(Command::memoryWrite), 630u) << c.name;
        if (c.recordInFallback) {
            ASSERT_EQ(fs::path(outcome.value("pending_record", "")).parent_path(), bench.fallback())
                << c.name;
        } else {
            EXPECT_FALSE(outcome.contains("pending_record")) << c.name;
            EXPECT_THAT(outcome["record_error"].get<std::string>(),
                        HasSubstr("\nNor in the fallback folder: "))
                << c.name;
        }
        // The verification of the same run saves its files where the record went.
        if (c.result == "verified" && c.recordInFallback) {
            EXPECT_EQ(fs::path(outcome["report"].get<std::string>()).parent_path(),
                      bench.fallback())
                << c.name;
        }
        // A record in the fallback folder verifies the write later, as one beside its backup.
        if (c.result != "verified" && c.recordInFallback) {
            cable.radio().powerCycle();
            EXPECT_EQ(bench.run({"verify", outcome["pending_record"], "-p", usb0}), 0)
                << c.name << "\n"
                << bench.err();
            EXPECT_EQ(filesEndingIn(bench.fallback(), "-verified.json").size(), 1u) << c.name;
        }
    }
}

TEST(FallbackRecordTest, TheTextNamesTheFallbackFolderAndTheCommandThatVerifies) {
    CliBench bench;
    bench.attach(usb0, RadioModel::zp5k);
    recordRefusedDuringTheWrite(bench, bench.backups());
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 7);
    EXPECT_EQ(bench.out(), "");
    EXPECT_THAT(bench.err(), HasSubstr("ZP5K programmed: all 630 blocks acknowledged.\n"));
    EXPECT_THAT(bench.err(),
                HasSubstr("  The write could not be saved for verification beside its backup:\n"
                          "    cannot create record file: File exists ["));
    EXPECT_THAT(
        bench.err(),
        HasSubstr("  It was saved in the fallback folder instead: " + bench.fallback().string() +
                  "\n  Pending verification: " + bench.fallback().string() + "/ZP5K-"));
    EXPECT_THAT(bench.err(), HasSubstr(" verify " + bench.fallback().string()));
}

}  // namespace
}  // namespace ferrolink::cli::test
