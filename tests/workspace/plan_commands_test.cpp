// The plan commands with scripted dialogs: save and open the JSON plan, export and import CSV.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "formats/csv_codec.hpp"
#include "formats/time_text.hpp"
#include "support/file_contents.hpp"
#include "support/non_regular_files.hpp"
#include "support/printers.hpp"
#include "support/temp_folder.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace fs = std::filesystem;

// Drives the workspace's plan commands (save and open of the JSON plan, and CSV export and import)
// through scripted file dialogs, then checks the files written, the notices shown and the channels
// kept. Each test puts paths into files.answers before it calls a command. It then reads from
// files.saveRequests and files.openRequests what each dialog was asked for. editedPlan gives a
// plan distinct from the workspace's own, so a round trip that fell back to the default plan would
// fail. FileSizeLimit makes writes fail on demand, to show that a failed save leaves the earlier
// file in place and nothing beside it.
QString textOf(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Reads the whole file as raw bytes and copies them into a string, so JSON parsing and CSV
// comparison see exactly what was written, line endings included.
std::string fileText(const fs::path& path) {
    const Bytes bytes = contentsOf(path);
    return std::string(bytes.begin(), bytes.end());
}

// Opens in binary mode and truncates. The temporary stream closes at the end of the statement, so
// the file is complete before the next line opens it.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// A plan unlike the default one: the company standard and a name with a comma and a quote.
std::vector<Channel> editedPlan() {
    std::vector<Channel> plan;
    // Ids 1 to 32 give receive frequencies from 400.0125 to 400.4 MHz and transmit frequencies
    // from 499.9875 down to 499.6 MHz, so no two channels are alike and none equals
    // Channel::blank.
    for (std::int64_t id = 1; id <= 32; ++id) {
        plan.push_back(Channel::blank(id));
        plan.back().rxMHz = 400 + static_cast<double>(id) * 0.0125;
        plan.back().txMHz = 500 - static_cast<double>(id) * 0.0125;
    }
    // The comma and the embedded quote make CSV quoting and JSON escaping both carry a real load
    // in the round trips below.
    plan[0].name = "Yard, \"north\"";
    plan[20].rxTone = "67.0 Hz";
    plan[5].power = PowerLevel::low;
    plan[6].scan = false;
    return plan;
}

class PlanCommandsTest : public WorkspaceTest {
protected:
    TempFolder folder;
};

TEST_F(PlanCommandsTest, SaveAndReopenTheJSONPlan) {
    const auto plan = editedPlan();
    workspace().setChannels(plan);
    const fs::path path = folder.path() / "fleet.ferrolink.json";
    files.answers = {textOf(path)};
    // Taken before the save and floored to whole seconds, so a createdAt written without
    // fractional seconds still compares as not earlier than this bound.
    const auto savedAfter =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    workspace().saveWorkspace();
    const auto savedBefore = std::chrono::system_clock::now();

    ASSERT_EQ(files.saveRequests.size(), 1u);
    EXPECT_EQ(files.saveRequests[0].kind, PlanFileKind::json);
    // The proposed name does not come from the chosen path: the dialog is offered this fixed name,
    // and the script answers with fleet.ferrolink.json.
    EXPECT_EQ(files.saveRequests[0].proposedName, "Norix Radio Plan.ferrolink.json");
    EXPECT_EQ(workspace().values().noticeTitle, "Plan saved");
    EXPECT_EQ(workspace().channels(), plan);

    const auto json = nlohmann::json::parse(fileText(path));
    EXPECT_EQ(json["formatVersion"], 2);
    EXPECT_EQ(json["model"], "ZP5K");  // no radio read yet
    EXPECT_EQ(json["channels"].size(), 32u);
    EXPECT_EQ(json["channels"][0]["name"], "Yard, \"north\"");
    const auto createdAt = parseISO8601(json["createdAt"].get<std::string>());
    ASSERT_TRUE(createdAt);
    EXPECT_GE(*createdAt, savedAfter);
    EXPECT_LE(*createdAt, savedBefore);

    // Clearing the channels and the notice first means the reopen must restore all 32 channels
    // itself and must raise no notice of its own.
    workspace().setChannels({});
    workspace().setShowingNotice(false);
    files.answers = {textOf(path)};
    workspace().openWorkspace();
    EXPECT_EQ(files.openRequests, 1);
    EXPECT_EQ(workspace().channels(), plan);
    EXPECT_FALSE(workspace().values().showingNotice);
}

TEST_F(PlanCommandsTest, TheSavedModelIsTheModelOfTheLastRead) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const fs::path path = folder.path() / "plan.json";
    files.answers = {textOf(path)};
    workspace().saveWorkspace();
    EXPECT_EQ(nlohmann::json::parse(fileText(path))["model"], "ZP5K");

    // A second fixture with the other model writes to the same path, so the model in the file
    // follows the last read.
    WorkspaceFixture ki(RadioModel::zp5ki);
    ASSERT_NO_FATAL_FAILURE(ki.readRadio());
    ki.files.answers = {textOf(path)};
    ki.workspace().saveWorkspace();
    EXPECT_EQ(nlohmann::json::parse(fileText(path))["model"], "ZP5Ki");
}

TEST_F(PlanCommandsTest, ExportAndImportCSV) {
    const auto plan = editedPlan();
    workspace().setChannels(plan);
    // The extension is upper case. The later openWorkspace must still read the file as CSV,
    // because the test expects the plan back from it.
    const fs::path path = folder.path() / "fleet.CSV";
    files.answers = {textOf(path)};
    workspace().exportCSV();

    ASSERT_EQ(files.saveRequests.size(), 1u);
    EXPECT_EQ(files.saveRequests[0].kind, PlanFileKind::csv);
    EXPECT_EQ(files.saveRequests[0].proposedName, "Norix Radio Plan.csv");
    EXPECT_EQ(workspace().values().noticeTitle, "CSV exported");
    // The file must match CSVCodec::encode of the plan byte for byte, so export adds nothing
    // around the codec's text.
    EXPECT_EQ(fileText(path), CSVCodec::encode(plan));

    workspace().setChannels({});
    workspace().setShowingNotice(false);
    files.answers = {textOf(path)};
    workspace().openWorkspace();
    EXPECT_EQ(workspace().channels(), plan);
    EXPECT_FALSE(workspace().values().showingNotice);
}

TEST_F(PlanCommandsTest, OpeningNormalizesThePlan) {
    const fs::path path = folder.path() / "short.csv";
    // Holds only the header and channel 5. Opening fills the plan out to 32 channels, with id 5 at
    // index 4 and blank channels elsewhere.
    writeText(path, std::string(CSVCodec::header) +
                        "\n5,\"Five\",450,450,Analog,None,None,1,1,"
                        "\"Preserved\",Low,true\n");
    files.answers = {textOf(path)};
    workspace().openWorkspace();
    ASSERT_EQ(workspace().channels().size(), 32u);
    EXPECT_EQ(workspace().channels()[4].name, "Five");
    EXPECT_EQ(workspace().channels()[0], Channel::blank(1));
}

TEST_F(PlanCommandsTest, CancelChangesNothing) {
    workspace().setChannels(editedPlan());
    const auto before = valuesBesideNotice(workspace());
    QSignalSpy changes(&workspace(), &WorkspaceModel::changed);
    // No answers are scripted, so each dialog returns without a path. The three commands must then
    // emit no changed signal and write no file.
    workspace().saveWorkspace();
    workspace().exportCSV();
    workspace().openWorkspace();
    EXPECT_EQ(files.saveRequests.size(), 2u);
    EXPECT_EQ(files.openRequests, 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(valuesBesideNotice(workspace()) == before);
    EXPECT_TRUE(folder.files().empty());
}

TEST_F(PlanCommandsTest, ABadFileLeavesThePlanAndSaysWhy) {
    const struct {
        const char* name;
        const char* file;
        std::string contents;  // none: the file does not exist
        std::string message;
    } cases[] = {
        {"malformed CSV row", "plan.csv",
         std::string(CSVCodec::header) + "\n\n1,\"a\",450,450,Digital,None,None,1,1,x,High,true\n"
                                         "2,\"b\",450,450,analog,None,None,1,1,x,High,true\n",
         "CSV row 3 is not valid."},
        {"not JSON", "plan.json", "{\"formatVersion\": 2,", ""},
        {"JSON without a key", "plan.json",
         R"({"channels": [], "createdAt": "2026-01-01T00:00:00Z", "model": "ZP5K"})", ""},
        {"JSON with a bad date", "plan.json",
         R"({"channels": [], "createdAt": "yesterday", "formatVersion": 2, "model": "ZP5K"})", ""},
        {"a file that is not there", "missing.json", "", std::strerror(ENOENT)},
        {"a folder", "folder.json", "", std::strerror(EISDIR)},
    };
    const auto plan = editedPlan();
    workspace().setChannels(plan);
    // Created once, before the loop, so the "a folder" case opens a directory. Cases with empty
    // contents write nothing, which leaves their path either absent or as this folder.
    fs::create_directory(folder.path() / "folder.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.path() / c.file;
        if (!c.contents.empty()) {
            writeText(path, c.contents);
        }
        // Reset in each case so the assertions below see the notice raised by this open, not one
        // left by the previous case.
        workspace().setShowingNotice(false);
        files.answers = {textOf(path)};
        workspace().openWorkspace();
        EXPECT_TRUE(workspace().values().showingNotice);
        EXPECT_EQ(workspace().values().noticeTitle, "Could not open plan");
        EXPECT_FALSE(workspace().values().noticeMessage.isEmpty());
        // Empty expected text only requires that some message is shown; the JSON cases check no
        // wording.
        if (!c.message.empty()) {
            EXPECT_TRUE(
                workspace().values().noticeMessage.contains(QString::fromStdString(c.message)))
                << workspace().values().noticeMessage.toStdString();
        }
        // After every failure the channels still equal the edited plan, so a failed open replaces
        // nothing.
        EXPECT_EQ(workspace().channels(), plan);
    }
}

/// Limits the size of files this process may write, so that a write of more bytes fails with
/// EFBIG however privileged the test runs, until the value goes.
class FileSizeLimit {
public:
    // Saves the current limits first so the destructor can put them back exactly.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // SIGXFSZ would otherwise terminate the process when a write crosses the limit. With the
        // signal ignored, the write fails with EFBIG instead.
        signalHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit changes and the hard limit stays as it was, so restoring the
        // previous value needs no privilege.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, so no write between the two steps can raise
    // SIGXFSZ while the default action is back in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signalHandler_);
    }

private:
    rlimit previous_{};
    void (*signalHandler_)(int) = nullptr;
};

TEST_F(PlanCommandsTest, AFailedWriteLeavesTheEarlierFileIntact) {
    const struct {
        const char* name;
        const char* file;
        // A member-function pointer lets save and export run through one loop body, each with its
        // own failure title.
        void (WorkspaceModel::*command)();
        QString title;
    } cases[] = {
        {"save", "plan.json", &WorkspaceModel::saveWorkspace, "Could not save"},
        {"export", "plan.csv", &WorkspaceModel::exportCSV, "Could not export"},
    };
    workspace().setChannels(editedPlan());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.path() / c.file;
        // Written before the limit exists. The plan that the command writes under the 64-byte
        // limit is longer than 64 bytes, so that write fails with EFBIG.
        const std::string earlier = "the earlier file\n";
        writeText(path, earlier);
        workspace().setShowingNotice(false);
        files.answers = {textOf(path)};
        {
            // Scoped to the command alone, so the fileText read and the remove below run without
            // the limit.
            const FileSizeLimit limit(64);
            (workspace().*c.command)();
        }
        EXPECT_EQ(workspace().values().noticeTitle, c.title);
        EXPECT_TRUE(
            workspace().values().noticeMessage.contains(QString::fromUtf8(std::strerror(EFBIG))))
            << workspace().values().noticeMessage.toStdString();
        EXPECT_EQ(fileText(path), earlier);
        // No temporary file is left beside it.
        EXPECT_EQ(folder.files(), std::vector<fs::path>{path});
        // Removed so the next case's folder.files() check sees only its own file.
        fs::remove(path);
    }
}

/// The window's Save and Open meet a backup or a FIFO chosen by mistake: the backup stays as it
/// was, the FIFO is not waited on, and the notice says why.
TEST_F(PlanCommandsTest, NeitherReplacesABackupNorWaitsOnAFIFO) {
    const fs::path backup = folder.path() / "ZP5K-20261213-021629.norixraw";
    // 130,000 bytes, far more than any plan, so a partial overwrite would show in the content
    // check.
    writeText(backup, std::string(130'000, 'b'));
    // Read-only for every class of user, so the save must refuse with a read-only message and
    // leave the bytes as they are.
    fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    files.answers = {textOf(backup)};
    workspace().saveWorkspace();
    EXPECT_EQ(workspace().values().noticeTitle, "Could not save");
    EXPECT_TRUE(workspace().values().noticeMessage.contains("The file is read-only"))
        << workspace().values().noticeMessage.toStdString();
    EXPECT_EQ(fileText(backup), std::string(130'000, 'b'));
    EXPECT_EQ(folder.files(), std::vector<fs::path>{backup});

    const auto plan = editedPlan();
    workspace().setChannels(plan);
    // Each non-regular file is named plan.csv, and a FIFO is among them. Opening must fail at once
    // with a notice, with no blocking read.
    for (const auto& odd : makeNonRegularFiles(folder.path(), "plan.csv")) {
        SCOPED_TRACE(odd.kind);
        files.answers = {textOf(odd.path)};
        workspace().openWorkspace();
        EXPECT_EQ(workspace().values().noticeTitle, "Could not open plan");
        EXPECT_TRUE(workspace().values().noticeMessage.contains("Not a regular file"))
            << workspace().values().noticeMessage.toStdString();
        EXPECT_EQ(workspace().channels(), plan);
    }
}

TEST_F(PlanCommandsTest, SavingReplacesAnEarlierFileWhole) {
    const fs::path path = folder.path() / "plan.csv";
    // Longer than any exported plan, so a write that did not truncate would leave trailing x bytes
    // and fail the equality.
    writeText(path, std::string(100'000, 'x'));
    files.answers = {textOf(path)};
    workspace().exportCSV();
    // Nothing set a plan here, so the channels exported are the workspace's defaults.
    EXPECT_EQ(fileText(path), CSVCodec::encode(workspace().channels()));
    EXPECT_EQ(folder.files(), std::vector<fs::path>{path});
}

TEST_F(PlanCommandsTest, ValidationAndTheCompanyStandard) {
    const QStringList issues = workspace().validationIssues();
    // The default plan gives 64 issues, a receive issue and a transmit issue for each of the 32
    // channels, ordered by channel from D1 to A16.
    ASSERT_EQ(issues.size(), 64);
    EXPECT_EQ(issues[0], "D1: receive frequency is outside 400–500 MHz.");
    EXPECT_EQ(issues[1], "D1: transmit frequency is outside 400–500 MHz.");
    EXPECT_EQ(issues[63], "A16: transmit frequency is outside 400–500 MHz.");

    // After the standard is applied no issue remains. The checks below sample index 0's receive
    // frequency, index 17's transmit frequency, the tone on index 16 only, and the last channel's
    // name.
    workspace().applyCompanyStandard();
    EXPECT_TRUE(workspace().validationIssues().isEmpty());
    EXPECT_EQ(workspace().channels()[0].rxMHz, 464.5);
    EXPECT_EQ(workspace().channels()[17].txMHz, 464.55);
    EXPECT_EQ(workspace().channels()[16].rxTone, "67.0 Hz");
    EXPECT_EQ(workspace().channels()[0].rxTone, "None");
    EXPECT_EQ(workspace().channels()[31].name, "CH A16");
}

}  // namespace
}  // namespace ferrolink::test_support
