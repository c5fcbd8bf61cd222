// Output that cannot be written (a full disk, a closed descriptor) is not success: the record's
// path and the command that verifies it would be lost to the script that reads them.

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "cli/standard_streams.hpp"
#include "cli_bench.hpp"
#include "support/child_process.hpp"

namespace ferrolink::cli::test {
namespace {

using testing::HasSubstr;

const std::string usb0 = "/dev/ttyUSB0";
const std::string lostText =
    "Standard output could not be written: what the command printed there is lost.\n";

struct LostOutputCase {
    const char* name;
    std::vector<std::string> arguments;
    bool outLost;
    bool errLost;
    /// Standard error is a terminal, where the progress lines go.
    bool errTerminal;
    int status;
    /// What standard error says, when it can.
    std::string says;
};

TEST(LostOutputTest, ASuccessWhoseOutputIsLostFailsAFailureKeepsItsStatus) {
    const LostOutputCase cases[] = {
        {"program --json into a full disk",
         {"program", "-m", "ZP5K", "-p", usb0, "--json"},
         true,
         false,
         false,
         11,
         lostText},
        {"progress lines on a terminal that is gone",
         {"program", "-m", "ZP5K", "-p", usb0},
         false,
         true,
         true,
         11,
         ""},
        {"help", {"--help"}, true, false, false, 11, lostText},
        {"a failure keeps its own status",
         {"read", "-m", "ZP5K", "-p", "/dev/ttyUSB9", "--json"},
         true,
         false,
         false,
         3,
         lostText},
        {"nothing lost",
         {"program", "-m", "ZP5K", "-p", usb0, "--json"},
         false,
         false,
         false,
         0,
         ""},
    };
    for (const LostOutputCase& c : cases) {
        CliBench bench;
        bench.attach(usb0, RadioModel::zp5k);
        // A stream without a buffer fails every write, as a full disk or a closed descriptor does.
        std::ostream lost(nullptr);
        if (c.errTerminal) {
            bench.setErrorTerminal(80);
        }
        Console& console = bench.environment().console;
        if (c.outLost) {
            console.out = &lost;
        }
        if (c.errLost) {
            console.err = &lost;
        }
        EXPECT_EQ(bench.run(c.arguments), c.status) << c.name;
        EXPECT_EQ(bench.err(), c.errLost ? "" : c.says) << c.name;
        // The radio's work is not undone.
        if (c.arguments.front() == "program") {
            const auto files = bench.backupFiles();
            EXPECT_EQ(std::count_if(
                          files.begin(), files.end(),
                          [](const std::string& file) { return file.ends_with("-pending.json"); }),
                      1)
                << c.name;
        }
    }
}

TEST(LostOutputTest, AClosedStandardDescriptorIsNeverTakenByAFileTheProgramOpens) {
    const std::string outcome = test_support::inChildProcess(
        [] {
            const int saved = ::dup(STDOUT_FILENO);
            ::close(STDOUT_FILENO);
            holdClosedStandardDescriptors();
            const int file = ::open("/dev/null", O_WRONLY);
            const bool printingFails = ::write(STDOUT_FILENO, "x", 1) == -1;
            ::dup2(saved, STDOUT_FILENO);
            return std::string(file == STDOUT_FILENO ? "file took its number" : "kept") +
                   (printingFails ? ", printing fails" : ", printing succeeds");
        },
        false);
    EXPECT_EQ(outcome, "kept, printing fails");
}

}  // namespace
}  // namespace ferrolink::cli::test
