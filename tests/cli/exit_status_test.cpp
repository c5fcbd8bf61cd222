// Every exit status a technician or a script can meet, with the text that comes with it: one row
// per status and command, each on a radio or a file set up for it.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "cli_bench.hpp"
#include "sim/fault_plan.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The device path each case attaches its simulated radio to. A case that names another path, such
// as /dev/ttyUSB9, finds no cable there.
const std::string usb0 = "/dev/ttyUSB0";
// The CSV header with no channel rows after it. On its own it is a blank plan: validate reports
// issues with status 9, while convert still reaches its output checks.
const std::string header =
    "channel,name,rx_mhz,tx_mhz,mode,rx_tone,tx_tone,color_code,time_slot,contact,power,scan\n";

/// A ZP5K written without a terminal: the record of its write, awaiting verification. The radio
/// acknowledges but does not keep the writes into `nonSticky`.
std::string writtenRecord(CliBench& bench,
                          std::vector<std::pair<std::uint32_t, std::uint32_t>> nonSticky = {}) {
    // The fault ranges are set before program runs, so the write is acknowledged in full. The case
    // that passes a range then sees verify report a mismatch. EXPECT rather than ASSERT is used
    // because gtest's ASSERT macros only work in functions that return void.
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    cable.radio().faults().nonStickyRanges = std::move(nonSticky);
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0, "--json"}), 0) << bench.err();
    // The restart comes after the write, so each verify that uses this record talks to the radio
    // as it is after a power cycle.
    cable.radio().powerCycle();
    // --json makes the first output line a JSON object that carries the record's path. at(0)
    // throws, rather than reading past the end, when no line was printed.
    return bench.jsonLines().at(0)["pending_record"].get<std::string>();
}

// The ofstream is a temporary, so the text is flushed and the file closed at the end of the
// statement, before any command reads it.
fs::path fileIn(CliBench& bench, const std::string& name, const std::string& text) {
    const fs::path path = bench.scratch() / name;
    std::ofstream(path) << text;
    return path;
}

// One row of the table. arrange runs inside a fresh bench and may attach radios or write files.
// status is the exit status expected. An empty says means standard error must be wholly empty, not
// merely contain the empty string.
struct StatusCase {
    const char* name;
    /// Sets the bench up and returns the command line.
    std::function<std::vector<std::string>(CliBench&)> arrange;
    int status;
    /// What standard error says (a part of it).
    std::string says;
};

// Every case gets its own bench, so no radio, fault or file carries over from one row to the next.
TEST(ExitStatusTest, EachStatusAndWhatItSays) {
    // The rows cover statuses 0 and 2 to 10. Statuses 1, 11 and 12 are not met here.
    const StatusCase cases[] = {
        {"read",
         [](CliBench& bench) {
             bench.attach(usb0, RadioModel::zp5k);
             return std::vector<std::string>{"read", "-m", "ZP5K", "-p", usb0};
         },
         0, ""},
        {"verify after the power cycle",
         [](CliBench& bench) {
             return std::vector<std::string>{"verify", writtenRecord(bench), "-p", usb0};
         },
         0, ""},
        {"verify with two cables",
         [](CliBench&) {
             // The record file named here is never created, yet status 2 is expected. The port
             // count is therefore checked before the record is opened.
             return std::vector<std::string>{"verify", "r-pending.json", "-p", usb0, "-p", usb0};
         },
         2, "verify takes one --port, not 2.\nRun with --help for more information.\n"},
        {"verify without its record",
         [](CliBench&) {
             return std::vector<std::string>{"verify", "-p", usb0};
         },
         2, "RECORD is required"},
        {"an empty cable name",
         [](CliBench&) {
             // An empty --port value is rejected as a usage error before any device is opened.
             return std::vector<std::string>{"read", "-m", "ZP5K", "-p", ""};
         },
         2, "--port '' does not name a device.\n"},
        {"an empty output",
         [](CliBench& bench) {
             // The input is a valid header-only plan, so only the empty --output value can cause
             // the status 2.
             return std::vector<std::string>{"plan", "convert",
                                             fileIn(bench, "p.csv", header).string(), "-o", ""};
         },
         2, "--output is empty: name the file to save to.\n"},
        {"verify on a missing cable",
         [](CliBench& bench) {
             // The record is written through usb0, but verify is pointed at a path with no cable.
             // The result is status 3, carrying the platform's text for the failed open.
             return std::vector<std::string>{"verify", writtenRecord(bench), "-p", "/dev/ttyUSB9"};
         },
         3, "Could not open the programming cable: No such file or directory\n"},
        {"read a ZP5Ki as a ZP5K",
         [](CliBench& bench) {
             // The attached radio is the other model, so the read stops with status 4. The
             // expected text starts after the closing parenthesis, leaving out the earlier part of
             // the message.
             bench.attach(usb0, RadioModel::zp5ki);
             return std::vector<std::string>{"read", "-m", "ZP5K", "-p", usb0};
         },
         4,
         "). Nothing was read or changed. It identifies as a ZP5Ki: run the command again "
         "with --model ZP5Ki.\n"},
        {"program stopped part-way",
         [](CliBench& bench) {
             // Power is lost after block 100 of the write. The text names a backup path that
             // differs between runs, so the substring stops just before it.
             bench.attach(usb0, RadioModel::zp5k).radio().faults().powerLossAfterBlock = 100;
             return std::vector<std::string>{"program", "-m", "ZP5K", "-p", usb0};
         },
         5, "restore from the automatic backup if needed.\n  Backup before the write: "},
        {"verify finds the write not kept",
         [](CliBench& bench) {
             // Writes into this range are acknowledged but not kept, so the live read-back differs
             // from the plan and verify returns 6.
             return std::vector<std::string>{"verify", writtenRecord(bench, {{894, 2894}}), "-p",
                                             usb0};
         },
         6,
         "  The write completed, but live read-back did not match the requested channel "
         "plan:\n"},
        {"verify on a radio silent after the power cycle",
         [](CliBench& bench) {
             // The record is taken first, so that program runs without the fault. Only the later
             // verify meets the silent connection request, and it returns 10.
             const std::string record = writtenRecord(bench);
             bench.cable(usb0).radio().faults().replies.push_back(
                 sim::ReplyFault::silence(sim::RequestMatch{}.command(sim::connectionRequest)));
             return std::vector<std::string>{"verify", record, "-p", usb0};
         },
         10,
         "  The cable opened, but the radio did not return the Norix connection "
         "acknowledgement."},
        {"verify a FIFO",
         [](CliBench& bench) {
             // Opening a FIFO for reading with no writer would block. Status 7 with "Not a regular
             // file" shows the record is rejected without waiting on it.
             const fs::path fifo = bench.scratch() / "fifo-pending.json";
             ::mkfifo(fifo.c_str(), 0644);
             return std::vector<std::string>{"verify", fifo.string(), "-p", usb0};
         },
         7, "cannot open file: Not a regular file ["},
        {"save over a backup",
         [](CliBench& bench) {
             // The mode bits leave the file with no write permission for anyone. Converting onto
             // it must fail with status 7 rather than replace it.
             const fs::path backup = fileIn(bench, "ZP5K-20261213-021629.norixraw", "image");
             fs::permissions(
                 backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return std::vector<std::string>{
                 "plan", "convert", fileIn(bench, "p.csv", header).string(), "-o", backup.string()};
         },
         7, ": Could not save: cannot replace file: The file is read-only ["},
        {"a damaged record",
         [](CliBench& bench) {
             // The record is the empty JSON object, so it is readable JSON but lacks "model". That
             // gives status 8, not 7.
             return std::vector<std::string>{
                 "verify", fileIn(bench, "d-pending.json", "{}").string(), "-p", usb0};
         },
         8, " cannot be used: its \"model\" is missing or not valid.\n"},
        {"a repeated channel",
         [](CliBench& bench) {
             // The same row appears twice. The header is row 1, so the repeat is reported on row 3
             // against row 2.
             const std::string row = "5,\"a\",450,450,Digital,None,None,1,1,\"x\",High,true\n";
             return std::vector<std::string>{"plan", "validate",
                                             fileIn(bench, "p.csv", header + row + row).string()};
         },
         8, "Could not open plan: CSV row 3 is not valid: channel 5 is already given on row 2.\n"},
        {"a blank plan",
         [](CliBench& bench) {
             // A blank plan is read without error, so status 9 comes with an empty standard error.
             return std::vector<std::string>{"plan", "validate",
                                             fileIn(bench, "p.csv", header).string()};
         },
         9, ""},
    };
    for (const StatusCase& c : cases) {
        CliBench bench;
        const auto arguments = c.arrange(bench);
        // The case name and standard error are streamed with the failure so that a mismatch shows
        // which row failed and why.
        EXPECT_EQ(bench.run(arguments), c.status) << c.name << "\n" << bench.err();
        // Without this branch an empty says would pass through HasSubstr(""), which matches any
        // text.
        if (c.says.empty()) {
            EXPECT_EQ(bench.err(), "") << c.name;
        } else {
            EXPECT_THAT(bench.err(), HasSubstr(c.says)) << c.name;
        }
    }
}

}  // namespace
}  // namespace ferrolink::cli::test
