// restore: a radio written back from its own backup, confirmed at the terminal or with --yes,
// then power-cycled and verified as program does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"
#include "link/frames.hpp"
#include "sim/radio_frames.hpp"
#include "support/printers.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using NorixSerialReader::Command::memoryWrite;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The same name is given to bench.attach and to -p, so the command opens the simulated cable.
const std::string usb0 = "/dev/ttyUSB0";

/// The backup image the bench's folder holds after one read.
fs::path onlyBackup(const CliBench& bench) {
    // Pending write images also end in ".norixraw", so any name containing "-pending" is skipped.
    for (const auto& file : bench.backupFiles()) {
        if (file.ends_with(".norixraw") && file.find("-pending") == std::string::npos) {
            return bench.backups() / file;
        }
    }
    // The test is marked failed but goes on, with an empty path.
    ADD_FAILURE() << "no backup";
    return {};
}

TEST(RestoreCommandTest, CutProgramThenRestoreAtATerminal) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    // The radio's memory is saved before the cut write, so that after the restore it can be
    // compared byte for byte.
    const Bytes original = cable.radio().memory();
    // Power is lost after block 200 of the program write. The command exits with 5 and leaves the
    // memory changed.
    cable.radio().faults().powerLossAfterBlock = 200;
    ASSERT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 5);
    const fs::path backup = onlyBackup(bench);
    // The failure message tells how to restore the backup taken before the write.
    EXPECT_THAT(bench.err(), HasSubstr("  Restore it with: ferrolink-cli restore '" +
                                       backup.string() + "' --port " + usb0 + "\n"));
    ASSERT_NE(cable.radio().memory(), original);

    // The fault is cleared and the radio power-cycled, so that it answers again before the
    // restore.
    cable.radio().faults().powerLossAfterBlock.reset();
    cable.radio().powerCycle();
    // "y" answers the confirmation. The second Enter answers the power-cycle prompt, and onEnter
    // power-cycles the simulated radio at that moment.
    bench.setInput("y\n\n", true);
    bench.onEnter([&] { cable.radio().powerCycle(); });
    // The backup is named by its .json record instead of its image, and the command still finds
    // the image.
    ASSERT_EQ(bench.run({"restore", fs::path(backup).replace_extension(".json"), "-p", usb0}), 0)
        << bench.err();
    EXPECT_THAT(bench.err(), StartsWith("Restore the ZP5K "));
    EXPECT_THAT(bench.err(), HasSubstr(" on /dev/ttyUSB0 from its backup of 2026-"));
    EXPECT_THAT(bench.err(), HasSubstr("?\n  Radio: ZP5K 5K2604117, firmware V2.14.07\n"));
    EXPECT_THAT(bench.err(), HasSubstr("Type y and Enter to restore: "));
    EXPECT_THAT(bench.err(), HasSubstr("Power-cycle the radio on /dev/ttyUSB0"));
    // The restore writes all 630 blocks of the ZP5K.
    EXPECT_THAT(bench.out(), StartsWith(usb0 + ": ZP5K restored: all 630 blocks acknowledged.\n"));
    EXPECT_THAT(bench.out(),
                HasSubstr(usb0 + ": ZP5K restore verified.\n  Restored 630 blocks from " +
                          backup.string()));
    // The verification report's name carries "-Restore-" rather than the name used for a program
    // write.
    EXPECT_THAT(bench.out(), HasSubstr("-Restore-"));
    EXPECT_EQ(cable.radio().memory(), original);
}

TEST(RestoreCommandTest, WithoutATerminalStopsAfterTheWriteAndVerifiesLater) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5ki);
    ASSERT_EQ(bench.run({"read", "-m", "ZP5Ki", "-p", usb0}), 0);
    const fs::path backup = onlyBackup(bench);

    // With --yes and no terminal, the command writes and then stops before the power cycle. It
    // returns the pending record and the verify command to run later.
    ASSERT_EQ(bench.run({"restore", backup, "-p", usb0, "--yes", "--json"}), 0) << bench.err();
    auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["port"], usb0);
    EXPECT_EQ(lines[0]["result"], "restored");
    EXPECT_EQ(lines[0]["restored_backup"], backup.string());
    const std::string record = lines[0]["pending_record"];
    EXPECT_EQ(lines[0]["verify_command"], "ferrolink-cli verify '" + record + "' --port " + usb0);

    // The power cycle stands in for the one the technician would do before running verify.
    cable.radio().powerCycle();
    ASSERT_EQ(bench.run({"verify", record, "--port", usb0}), 0) << bench.err();
    EXPECT_THAT(bench.out(), HasSubstr("ZP5Ki restore verified."));
    EXPECT_THAT(bench.out(), testing::ContainsRegex(
                                 "Report: .*/ZP5Ki-Restore-[0-9]{8}-[0-9]{6}-verified\\.json\n$"));
}

// Whatever is wrong with the command or its backup, nothing reaches the radio.
TEST(RestoreCommandTest, RefusalsSendNothing) {
    // Each case gives the arguments, what is typed, whether stdin is a terminal, and the expected
    // exit status and error text.
    struct Case {
        const char* name;
        std::function<std::vector<std::string>(const fs::path& backup)> arguments;
        std::string typed;
        bool terminal;
        int status;
        std::string error;
    };
    // Bit 0x10 of byte 1000 is flipped in the backup image, and the backup is then restored with
    // --yes.
    const auto damage = [](const fs::path& backup) {
        fs::permissions(backup, fs::perms::owner_write, fs::perm_options::add);
        Bytes bytes = readFileBytes(backup, 1 << 20);
        bytes[1000] ^= 0x10;
        std::ofstream(backup, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return std::vector<std::string>{"restore", backup, "-p", usb0, "--yes"};
    };
    // The expected statuses are 2 for usage errors, 12 for a declined prompt, 8 for an image whose
    // digest no longer matches, and 7 for a missing file.
    const std::vector<Case> cases{
        {"no backup",
         [](const fs::path&) {
             return std::vector<std::string>{"restore", "-p", usb0};
         },
         "", true, 2, "BACKUP is required"},
        {"two ports",
         [](const fs::path& b) {
             return std::vector<std::string>{"restore",      b,      "-p", usb0, "-p",
                                             "/dev/ttyUSB1", "--yes"};
         },
         "", false, 2, "--port"},
        {"no terminal and no --yes",
         [](const fs::path& b) {
             return std::vector<std::string>{"restore", b, "-p", usb0};
         },
         "", false, 2, "give --yes"},
        {"answered no",
         [](const fs::path& b) {
             return std::vector<std::string>{"restore", b, "-p", usb0};
         },
         "n\n", true, 12, "Not restored: nothing was sent to the radio.\n"},
        {"one byte of the image changed", damage, "", false, 8, "no longer matches the SHA-256"},
        {"backup missing",
         [](const fs::path& b) {
             // There is no backup by this name in the folder.
             return std::vector<std::string>{"restore", b.parent_path() / "ZP5K-1.json", "-p", usb0,
                                             "--yes"};
         },
         "", false, 7, "ZP5K-1.json"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CliBench bench;
        auto& cable = bench.attach(usb0, RadioModel::zp5k);
        // The radio is read first so that a backup exists, and this read's requests are counted
        // before the restore runs.
        ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0}), 0);
        const fs::path backup = onlyBackup(bench);
        const std::size_t received = cable.radio().received().size();
        const auto arguments = test.arguments(backup);
        bench.setInput(test.typed, test.terminal);
        EXPECT_EQ(bench.run(arguments), test.status) << bench.err();
        EXPECT_THAT(bench.err(), HasSubstr(test.error));
        // The radio's count of received requests must not change at all. So a refusal may not even
        // read the radio.
        EXPECT_EQ(cable.radio().received().size(), received) << "the radio was sent a request";
        EXPECT_EQ(bench.out(), "");
    }
}

TEST(RestoreCommandTest, AnotherRadioIsReadButNotWritten) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", usb0}), 0);
    const fs::path backup = onlyBackup(bench);
    // After the backup, the radio's serial changes to SN2222222, so the radio on the cable no
    // longer matches the backup.
    cable.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, "SN2222222"));

    // The radio is read, and the serial mismatch gives status 4 before any memory write.
    EXPECT_EQ(bench.run({"restore", backup, "-p", usb0, "--yes"}), 4);
    EXPECT_THAT(bench.err(), HasSubstr("is not the radio the backup was taken from"));
    EXPECT_THAT(bench.err(), HasSubstr("SN2222222"));
    EXPECT_EQ(cable.radio().countReceived(memoryWrite), 0u);
}

}  // namespace
}  // namespace ferrolink::cli::test
