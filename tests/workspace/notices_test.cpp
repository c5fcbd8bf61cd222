// Every notice the workspace shows, title and message, word for word.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

#include "link/frames.hpp"
#include "support/printers.hpp"
#include "support/temp_folder.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace Command = NorixSerialReader::Command;

using sim::ReplyFault;
using sim::RequestMatch;
using testing::AllOf;
using testing::EndsWith;
using testing::Eq;
using testing::HasSubstr;
using testing::StartsWith;

// Shared by the read and program cases that pass no cable.
const std::string connectCable =
    "Connect one powered-on radio, click Refresh Cables, and select the programming cable.";

// One notice to reach: the model the fixture is built for, the steps that bring the notice up, its
// exact title and a matcher for its message.
struct NoticeCase {
    const char* name;
    RadioModel model;
    /// Brings the workspace to the notice.
    std::function<void(WorkspaceFixture&, const TempFolder&)> act;
    std::string title;
    testing::Matcher<std::string> message;
};

TEST(WorkspaceNoticeTest, EveryNoticeHasItsTitleAndMessage) {
    // Builds a fault that silences the radio's memory read at one address.
    const auto silentRead = [](std::uint32_t address) {
        return ReplyFault::silence(RequestMatch{}.command(Command::memoryRead).at(address));
    };
    const NoticeCase cases[] = {
        {"read without cable", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) {
             f.choose(RadioModel::zp5k);
             // An empty port string stands for no cable chosen.
             f.workspace().readAttachedRadio("");
         },
         "No cable selected", Eq(connectCable)},
        {"read without model", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) { f.workspace().readAttachedRadio(cable); },
         "Choose the radio type", Eq("Select ZP5K or ZP5Ki in the main bar before reading.")},
        {"program without cable", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) {
             f.readRadio();
             f.workspace().programAttachedCompanyDefault("");
         },
         "No cable selected", Eq(connectCable)},
        {"program without read", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) {
             // Programming without a prior read is refused before any write.
             f.workspace().programAttachedCompanyDefault(cable);
         },
         "Read radio first",
         Eq("Click Read Radio. Programming stays locked until the attached radio is identified "
            "and its immutable backup is complete.")},
        {"program failure", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) {
             f.readRadio();
             // Silencing the write at address 148 makes the notice report it in hex, 0x00094; the
             // message ends with an absolute backup path to a .norixraw file.
             f.radio().faults().replies.push_back(
                 ReplyFault::silence(RequestMatch{}.command(Command::memoryWrite).at(148)));
             f.workspace().programAttachedCompanyDefault(cable);
             f.finish();
         },
         "Company programming stopped",
         AllOf(StartsWith("Programming stopped at address 0x00094: radio acknowledgement timed "
                          "out. Keep the radio connected and restore from the automatic backup "
                          "if needed.\n\nBackup to restore from: /"),
               EndsWith(".norixraw"))},
        {"verify ZP5K without cable", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) {
             // programAndPowerCycle leaves a write pending, so verifying without a cable names the
             // model the fixture is built for.
             f.programAndPowerCycle();
             f.workspace().verifyPending("");
         },
         "No cable selected", Eq("Select the ZP5K programming cable first.")},
        {"verify ZP5Ki without cable", RadioModel::zp5ki,
         [](WorkspaceFixture& f, const TempFolder&) {
             f.programAndPowerCycle();
             f.workspace().verifyPending("");
         },
         "No cable selected", Eq("Select the ZP5Ki programming cable first.")},
        {"verified", RadioModel::zp5ki,
         [](WorkspaceFixture& f, const TempFolder&) {
             f.programAndPowerCycle();
             f.workspace().verifyPending(cable);
             f.finish();
         },
         "ZP5Ki programming verified",
         AllOf(StartsWith("All 630 write blocks were acknowledged. After the required power "
                          "cycle, all 32 channels plus the complete readable company "
                          "configuration—including zones and selector mapping—matched.\n\n"
                          "Report: ZP5Ki-Program-"),
               EndsWith("-verified.json"), testing::Not(HasSubstr("/")))},
        {"verification failed", RadioModel::zp5k,
         [&](WorkspaceFixture& f, const TempFolder&) {
             f.programAndPowerCycle();
             // Silencing the read at address 2000 makes the notice report 0x007D0, 2000 in five
             // hex digits.
             f.radio().faults().replies.push_back(silentRead(2000));
             f.workspace().verifyPending(cable);
             f.finish();
         },
         "ZP5K verification did not complete",
         Eq("The radio stopped responding while reading address 0x007D0. No write was "
            "attempted.")},
        {"company standard", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder&) { f.workspace().applyCompanyStandard(); },
         "Company 16-channel plan loaded",
         Eq("Applied the corrected frequency positions to D1-D16 and A1-A16. Channels 1 and 2 are "
            "464.5000 and 464.5500 MHz respectively. Every analog channel is set to the verified "
            "Norix encoding for 67.0 Hz CTCSS on receive and transmit.")},
        {"plan saved", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder& folder) {
             // files.answers queues the path the file dialog will return.
             f.files.answers = {QString::fromStdString((folder.path() / "plan.json").string())};
             f.workspace().saveWorkspace();
         },
         "Plan saved",
         Eq("Saved the normalized plan. Your original RCD backups remain untouched.")},
        {"plan not saved", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder& folder) {
             // The folder does not exist, so the save fails with ENOENT and the message carries
             // the system text and the file name.
             f.files.answers = {
                 QString::fromStdString((folder.path() / "missing" / "plan.json").string())};
             f.workspace().saveWorkspace();
         },
         "Could not save", AllOf(HasSubstr(std::strerror(ENOENT)), HasSubstr("plan.json"))},
        {"CSV exported", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder& folder) {
             f.files.answers = {QString::fromStdString((folder.path() / "plan.csv").string())};
             f.workspace().exportCSV();
         },
         "CSV exported", Eq("Saved the normalized 32-channel plan.")},
        {"CSV not exported", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder& folder) {
             f.files.answers = {
                 QString::fromStdString((folder.path() / "missing" / "plan.csv").string())};
             f.workspace().exportCSV();
         },
         "Could not export", AllOf(HasSubstr(std::strerror(ENOENT)), HasSubstr("plan.csv"))},
        {"plan not opened", RadioModel::zp5k,
         [](WorkspaceFixture& f, const TempFolder& folder) {
             const auto path = folder.path() / "plan.csv";
             // A header and one row with too few fields; the header counts as row 1, so the bad
             // row is row 2.
             std::ofstream(path) << "header\n1,only three\n";
             f.files.answers = {QString::fromStdString(path.string())};
             f.workspace().openWorkspace();
         },
         "Could not open plan", Eq("CSV row 2 is not valid.")},
    };
    // Only successes are told as information; every other notice is a warning.
    const std::set<std::string> successes{"ZP5Ki programming verified",
                                          "Company 16-channel plan loaded", "Plan saved",
                                          "CSV exported"};
    // Each case gets its own fixture and temporary folder, so no case sees another's files or
    // state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceFixture fixture(c.model);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(c.act(fixture, folder));
        EXPECT_TRUE(fixture.workspace().values().showingNotice);
        EXPECT_EQ(fixture.workspace().values().noticeTitle.toStdString(), c.title);
        EXPECT_THAT(fixture.workspace().values().noticeMessage.toStdString(), c.message);
        // Any title outside the success set must be flagged as a failure.
        EXPECT_EQ(fixture.workspace().values().noticeIsFailure, !successes.contains(c.title));
    }
}

TEST_F(WorkspaceTest, ANoticeIsShownWhole) {
    // The window is told once, when title, message and flag are all set.
    std::vector<WorkspaceValues> seen;
    // Records a copy of the values at every changed signal, to count how often the window is told.
    QObject::connect(&workspace(), &WorkspaceModel::changed,
                     [&] { seen.push_back(workspace().values()); });
    workspace().show("Title", "Message");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].noticeTitle, "Title");
    EXPECT_EQ(seen[0].noticeMessage, "Message");
    EXPECT_TRUE(seen[0].showingNotice);
    EXPECT_FALSE(seen[0].noticeIsFailure);
    // Hiding the notice through setShowingNotice clears the flag again.
    workspace().setShowingNotice(false);
    EXPECT_FALSE(workspace().values().showingNotice);
}

}  // namespace
}  // namespace ferrolink::test_support
