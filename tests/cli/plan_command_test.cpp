// plan validate|convert|standard: the formats' edge cases with their texts and statuses, and no
// file ever half-written.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"
#include "formats/plan_file.hpp"
#include "model/company_standard.hpp"
#include "model/plan_normalization.hpp"
#include "support/non_regular_files.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Only the header, so a file of just this line has no channel rows.
const std::string header =
    "channel,name,rx_mhz,tx_mhz,mode,rx_tone,tx_tone,color_code,time_slot,contact,power,scan\n";
// A row that is valid in every column, reused as a known-good plan.
const std::string goodRow =
    "1,\"Yard\",464.5,464.5,Digital,None,None,1,1,\"Preserved\",High,true\n";
// The mode is in lower case: the third non-empty line fails.
const std::string badRow = "2,\"Gate\",464.55,464.55,digital,None,None,1,1,\"\",High,true\n";

/// A folder of plan files for one test.
class PlanCommandTest : public testing::Test {
protected:
    // Binary mode writes the text byte for byte, so tests can compare the file later with exactly
    // what was given.
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads the whole file, up to 1 MiB, into a string.
    std::string text(const fs::path& path) { return readFileText(path, 1 << 20); }
    /// The folder's file names, hidden ones included, sorted.
    std::vector<std::string> names() {
        // Sorting makes the list independent of directory order, so a before and after listing can
        // be compared with ==. Any temporary file left in the folder would show up here.
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            all.push_back(entry.path().filename().string());
        }
        std::sort(all.begin(), all.end());
        return all;
    }
    // The company standard applied to the normalized empty plan, rendered in the given format.
    // ValidateReportsIssuesPerFile expects it to pass validate with no issues.
    std::string standardPlanText(PlanFile::Format format) {
        return PlanFile::text(format, CompanyStandard::applying(normalized({})), RadioModel::zp5k,
                              {});
    }

    // The fixture is rebuilt for each TEST_F, so every test starts with an empty folder and a new
    // bench.
    test_support::TempFolder folder;
    CliBench bench;
};

// With one clean and one blank file, the run returns 9 because at least one file has issues. Each
// file gets its own heading line.
TEST_F(PlanCommandTest, ValidateReportsIssuesPerFile) {
    const fs::path blank = write("blank.csv", header);
    const fs::path standard = write("standard.csv", standardPlanText(PlanFile::Format::csv));
    EXPECT_EQ(bench.run({"plan", "validate", standard.string()}), 0);
    EXPECT_EQ(bench.out(), standard.string() + ": no validation issues.\n");

    EXPECT_EQ(bench.run({"plan", "validate", standard.string(), blank.string()}), 9);
    const std::string out = bench.out();
    EXPECT_THAT(out, HasSubstr(blank.string() + ": 64 validation issues:\n"
                                                "  D1: receive frequency is outside 400\u2013500 "
                                                "MHz.\n  D1: transmit frequency"));

    // In --json mode the blank file gives exactly one object, with result "issues" and all 64
    // issues inside it.
    EXPECT_EQ(bench.run({"plan", "validate", blank.string(), "--json"}), 9);
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "issues");
    EXPECT_EQ(lines[0]["issues"].size(), 64u);
}

// A file that cannot be read, with the status and the text expected from each plan action.
struct BadFileCase {
    const char* name;
    std::string file;
    std::string contents;  // empty: no file at all
    int status;
    std::string text;
};

// Each bad file is tried with every action, in plain and --json mode. None of them may print to
// standard output, change the file, or add a file to the folder.
TEST_F(PlanCommandTest, FilesThatCannotBeReadLeaveNothingBehind) {
    const std::string missing = (folder.path() / "missing.csv").string();
    const BadFileCase cases[] = {
        {"bad third row", "bad.csv", header + "\n" + goodRow + badRow, 8,
         "Could not open plan: CSV row 3 is not valid."},
        {"not JSON", "bad.ferrolink.json", "{\"channels\": [", 8,
         "Could not open plan: The plan file is not valid JSON (error at byte 15)."},
        {"missing", "missing.csv", "", 7,
         "Could not open plan: cannot open file: No such file or directory [" + missing + "]"},
    };
    for (const auto& [name, file, contents, status, error] : cases) {
        for (const char* action : {"validate", "convert", "standard"}) {
            // The file is removed and written afresh for each action, so an earlier action cannot
            // leave a changed file behind for the next one to meet.
            const fs::path path = folder.path() / file;
            fs::remove(path);
            if (!contents.empty()) {
                write(file, contents);
            }
            // The listing taken before the run. Comparing it after shows that no partial or
            // temporary file is left.
            const auto before = names();
            EXPECT_EQ(bench.run({"plan", action, path.string()}), status) << name << action;
            EXPECT_EQ(bench.err(), path.string() + ": " + error + "\n") << name << action;
            EXPECT_EQ(bench.out(), "") << name << action;
            EXPECT_EQ(names(), before) << name << action;
            if (!contents.empty()) {
                EXPECT_EQ(text(path), contents) << name << action;
            }

            // In --json mode the error text is the same as on standard error, minus the path
            // prefix, and exit_code repeats the status.
            EXPECT_EQ(bench.run({"plan", action, path.string(), "--json"}), status);
            const auto lines = bench.jsonLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], (nlohmann::json{{"file", path.string()},
                                                {"result", "failed"},
                                                {"error", error},
                                                {"exit_code", status}}));
        }
    }
}

// The JSON name keeps the CSV's stem, spaces included, with .ferrolink.json in place of .csv. The
// model value is given in lower case and still accepted.
TEST_F(PlanCommandTest, ConvertBothWaysAndBackAgain) {
    const fs::path csv = write("Norix Radio Plan.csv", header + goodRow);
    ASSERT_EQ(bench.run({"plan", "convert", csv.string(), "--model", "zp5ki"}), 0) << bench.err();
    const fs::path json = folder.path() / "Norix Radio Plan.ferrolink.json";
    EXPECT_EQ(bench.out(),
              csv.string() + ": saved the normalized 32-channel plan as " + json.string() + ".\n");
    const auto plan = PlanFile::read(json);
    EXPECT_EQ(plan.model, RadioModel::zp5ki);
    EXPECT_EQ(plan.channels, PlanFile::read(csv).channels);
    // createdAt must equal a fixed stamp, so the run cannot take it from the real wall clock.
    EXPECT_EQ(nlohmann::json::parse(text(json))["createdAt"], "2026-12-03T22:05:00Z");

    // Back to CSV: the normalised plan, over the file it came from.
    ASSERT_EQ(bench.run({"plan", "convert", json.string()}), 0) << bench.err();
    EXPECT_EQ(text(csv),
              PlanFile::text(PlanFile::Format::csv, plan.channels, RadioModel::zp5k, {}));
    // Converting back wrote over the original CSV rather than adding a third file.
    EXPECT_EQ(names(), (std::vector<std::string>{"Norix Radio Plan.csv",
                                                 "Norix Radio Plan.ferrolink.json"}));
}

// With -o the input stays untouched. Without it the same result is written over the input, as the
// later comparison with out shows.
TEST_F(PlanCommandTest, StandardInPlaceOrToAnOutput) {
    const fs::path csv = write("plan.csv", header + goodRow);
    const fs::path out = folder.path() / "standard.ferrolink.json";
    ASSERT_EQ(bench.run({"plan", "standard", csv.string(), "-o", out.string()}), 0) << bench.err();
    EXPECT_EQ(text(csv), header + goodRow);
    EXPECT_EQ(PlanFile::read(out).channels,
              CompanyStandard::applying(PlanFile::read(csv).channels));

    ASSERT_EQ(bench.run({"plan", "standard", csv.string()}), 0) << bench.err();
    EXPECT_THAT(bench.out(), HasSubstr("applied the corrected frequency positions to D1-D16 and "
                                       "A1-A16 and saved the plan as " +
                                       csv.string()));
    EXPECT_EQ(PlanFile::read(csv).channels, PlanFile::read(out).channels);
}

// Every file is handled even after a failure: good.csv is still converted. The status, 8, comes
// from the first failure, and both failures are reported in order.
TEST_F(PlanCommandTest, EachFileOnItsOwnAndTheFirstFailureGivesTheStatus) {
    const fs::path bad = write("bad.csv", header + "\n" + goodRow + badRow);
    const fs::path good = write("good.csv", header + goodRow);
    const fs::path broken = write("broken.ferrolink.json", "[]");
    EXPECT_EQ(bench.run({"plan", "convert", bad.string(), good.string(), broken.string()}), 8);
    EXPECT_EQ(names(), (std::vector<std::string>{"bad.csv", "broken.ferrolink.json", "good.csv",
                                                 "good.ferrolink.json"}));
    EXPECT_EQ(bench.err(), bad.string() + ": Could not open plan: CSV row 3 is not valid.\n" +
                               broken.string() +
                               ": Could not open plan: The plan file does not hold a JSON "
                               "object.\n");
}

// A file-size limit of 1000 bytes, set below the new plan's length, stops the save part-way
// through.
TEST_F(PlanCommandTest, AFailedSaveLeavesTheEarlierFileWhole) {
    const fs::path csv = write("plan.csv", header + goodRow);
    const std::string earlier(5000, 'x');
    const fs::path json = write("plan.ferrolink.json", earlier);

    // The file-size limit stops the write part-way, as a full disk would.
    rlimit saved{};
    // The current limits are saved so that they can be restored once the command returns.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the process by default. Ignoring it makes the oversized write fail with
    // EFBIG, shown as "File too large".
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int status = bench.run({"plan", "convert", csv.string()});
    // The limit and the signal action are restored before any check. This way a failing
    // expectation cannot leave the rest of the test process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(status, 7);
    EXPECT_EQ(bench.err(), json.string() + ": Could not save: cannot write file: File too large [" +
                               json.string() + "]\n");
    // The earlier 5000 bytes survive and no extra file remains. A failed save therefore neither
    // truncates the target nor leaves a partial file beside it.
    EXPECT_EQ(text(json), earlier);
    EXPECT_EQ(names(), (std::vector<std::string>{"plan.csv", "plan.ferrolink.json"}));

    // Into a folder that is not there: nothing is made.
    const fs::path nowhere = folder.path() / "none" / "plan.csv";
    // Both convert and standard must refuse to create the missing parent folder.
    EXPECT_EQ(bench.run({"plan", "convert", csv.string(), "-o", nowhere.string()}), 7);
    EXPECT_EQ(bench.run({"plan", "standard", csv.string(), "-o", nowhere.string()}), 7);
    EXPECT_THAT(bench.err(), HasSubstr(": Could not save: cannot create file: No such file or "
                                       "directory"));
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

/// A plan saved by mistake over a read-only backup, or onto a device or a FIFO, fails and leaves
/// it as it was; one read from a device or a FIFO fails at once.
TEST_F(PlanCommandTest, NeverReplacesOrWaitsOnWhatIsNotAPlan) {
    // A 130,000-byte read-only file stands in the folder as a backup that a save must never
    // replace.
    const fs::path csv = write("valid.csv", header + goodRow);
    const fs::path backup = write("ZP5K-20261213-021629.norixraw", std::string(130'000, 'Z'));
    fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::pair<fs::path, std::string>> targets{{backup, "The file is read-only"}};
    // validate on each non-regular file must fail at once with status 7. Waiting on a FIFO would
    // hang the test.
    for (const auto& odd : test_support::makeNonRegularFiles(folder.path(), "plan.json")) {
        targets.push_back({odd.path, "Not a regular file"});
        EXPECT_EQ(bench.run({"plan", "validate", odd.path.string()}), 7) << odd.kind;
        EXPECT_EQ(bench.err(), odd.path.string() +
                                   ": Could not open plan: cannot open file: Not a regular file [" +
                                   odd.path.string() + "]\n");
    }
    for (const auto& [target, reason] : targets) {
        // lstat examines the directory entry itself and does not follow a link, so any replacement
        // of the entry would show in its fields.
        struct stat before {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        const auto namesBefore = names();
        EXPECT_EQ(bench.run({"plan", "convert", csv.string(), "-o", target.string()}), 7) << target;
        EXPECT_EQ(bench.err(), target.string() + ": Could not save: cannot replace file: " +
                                   reason + " [" + target.string() + "]\n");
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        // The same inode, mode and size mean the entry was neither renamed over, nor had its
        // permissions changed, nor was truncated.
        EXPECT_EQ(after.st_ino, before.st_ino) << target;
        EXPECT_EQ(after.st_mode, before.st_mode) << target;
        EXPECT_EQ(after.st_size, before.st_size) << target;
        EXPECT_EQ(names(), namesBefore) << target;
    }
}

// Each of these command lines is a usage error with status 2: -o with two inputs, validate with no
// file, plan with no action, and validate with -o.
TEST_F(PlanCommandTest, CommandLinesThatAreNotValid) {
    const fs::path csv = write("plan.csv", header);
    EXPECT_EQ(bench.run({"plan", "convert", csv.string(), csv.string(), "-o", "x.csv"}), 2);
    EXPECT_EQ(bench.err(), "--output takes one plan file, not 2.\n");
    EXPECT_EQ(bench.run({"plan", "validate"}), 2);
    EXPECT_EQ(bench.run({"plan"}), 2);
    EXPECT_EQ(bench.run({"plan", "validate", csv.string(), "-o", "x.csv"}), 2);
    // None of the rejected runs created a file in the folder.
    EXPECT_EQ(names(), (std::vector<std::string>{"plan.csv"}));
}

}  // namespace
}  // namespace ferrolink::cli::test
