// Read Radio against the simulated radio, through the workspace's background thread.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "formats/byte_buffer.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/frames.hpp"
#include "link/identity.hpp"
#include "model/company_standard.hpp"
#include "sim/radio_frames.hpp"
#include "sim/sample_image.hpp"
#include "support/file_contents.hpp"
#include "support/printers.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace Command = NorixSerialReader::Command;

using sim::ReplyFault;
using sim::RequestMatch;

// Runs every WorkspaceModelTest once for the ZP5K and once for the ZP5Ki; the name generator uses
// rawValue of the model, so each test's name shows its model.
INSTANTIATE_TEST_SUITE_P(Models, WorkspaceModelTest,
                         testing::Values(RadioModel::zp5k, RadioModel::zp5ki),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

TEST_P(WorkspaceModelTest, ReadShowsTheRadiosChannelsAndMakesItReadyOnThatCable) {
    const RadioModel model = GetParam();
    // Decodes the simulated radio's memory with the same codec before the read, giving the exact
    // channels the workspace must show once it finishes.
    const auto expectedChannels = RCDCodec::channels(RCDDocument(radio().memory(), model));
    choose(model);
    // The read runs on the workspace's background thread, so the checks between this call and
    // finish() see it still in progress.
    workspace().readAttachedRadio(cable);

    // While the read runs.
    EXPECT_TRUE(workspace().values().isLiveReading);
    EXPECT_EQ(workspace().values().liveReadStatus, "Reading the attached " + nameOf(model) + "…");
    EXPECT_FALSE(workspace().values().autoReadyModel);
    // During the read the table still shows a blank first channel, so the read's channels appear
    // only when it completes.
    EXPECT_EQ(workspace().channels()[0], Channel::blank(1));
    finish();

    EXPECT_FALSE(workspace().values().isLiveReading);
    EXPECT_FALSE(workspace().values().showingReadFailure);
    EXPECT_EQ(workspace().channels(), expectedChannels);
    EXPECT_EQ(workspace().values().masterModel, model);
    // A successful read makes the model ready on the cable it was read on, which the next check
    // pins to this cable.
    EXPECT_EQ(workspace().values().autoReadyModel, model);
    EXPECT_EQ(workspace().values().autoReadyPort, cable);
    EXPECT_EQ(workspace().values().liveReadStatus,
              nameOf(model) + " read and backed up. Ready to program.");
    ASSERT_EQ(workspace().values().liveResults.size(), 1u);
    const NorixLiveReadResult& result = workspace().values().liveResults.at(model);
    // The backup file on disk holds exactly the raw image that was read, and the manifest beside
    // it exists.
    EXPECT_EQ(contentsOf(result.backupURL), result.rawData);
    EXPECT_TRUE(std::filesystem::exists(result.manifestURL));
    // Only the chosen cable was opened, and only once.
    EXPECT_EQ(link.cable.openedPaths(), std::vector<std::string>{cable.toStdString()});
    // A read sends no memory-write command to the radio.
    EXPECT_EQ(radio().countReceived(Command::memoryWrite), 0u);
}

TEST_F(WorkspaceTest, ReadFailuresShowThePanelAndKeepThePlanAndTheEarlierRead) {
    // Builds a match for a memory-read request at one block address, so a fault can be aimed at a
    // single block.
    const auto reads = [](std::uint32_t address) {
        return RequestMatch{}.command(Command::memoryRead).at(address);
    };
    // Each case arranges one fault on the simulated radio and gives the exact failure text the
    // panel must show for it.
    const struct {
        const char* name;
        std::function<void(sim::SimulatedRadio&)> arrange;
        std::string text;
    } cases[] = {
        {"cable missing",
         [](sim::SimulatedRadio& radio) { radio.faults().port.openError = ENOENT; },
         std::string("Could not open the programming cable: ") + std::strerror(ENOENT)},
        {"modem control refused",
         [](sim::SimulatedRadio& radio) { radio.faults().port.modemLinesError = ENOTTY; },
         std::string("Could not configure the programming cable: DTR/RTS could not be cleared (") +
             std::strerror(ENOTTY) + ")"},
        {"no connection acknowledgement",
         [](sim::SimulatedRadio& radio) {
             // Silencing the reply to the connection request makes the radio look unpowered or
             // unseated after the port opened.
             radio.faults().replies.push_back(
                 ReplyFault::silence(RequestMatch{}.command(sim::connectionRequest)));
         },
         "The cable opened, but the radio did not return the Norix connection acknowledgement. "
         "Confirm the radio is powered on and firmly seated."},
        {"no identity",
         [](sim::SimulatedRadio& radio) {
             radio.faults().replies.push_back(
                 ReplyFault::silence(RequestMatch{}.command(Command::identity)));
         },
         "The radio connected but did not return a valid identity record."},
        {"silent block",
         [&](sim::SimulatedRadio& radio) {
             // Silences the read at address 2000, which is 0x7D0 in hex, the address the expected
             // message names.
             radio.faults().replies.push_back(ReplyFault::silence(reads(2000)));
         },
         "The radio stopped responding while reading address 0x007D0. No write was attempted."},
        {"31 records",
         [](sim::SimulatedRadio& radio) {
             // Writes text over record D5 in the sample image, so one of the 32 records is no
             // longer recognizable and 31 remain.
             writeASCII(radio.memory(), "Dispatch", 32, sim::sampleRecordOffsets().at("D5"));
         },
         "Only 31 recognizable channel records were found; 32 are required for safe "
         "translation."},
        {"cable pulled",
         [&](sim::SimulatedRadio& radio) { radio.faults().cablePulledAt = reads(1000); },
         std::string("Could not configure the programming cable: ") + std::strerror(EIO)},
    };
    // A successful read and an applied company standard come first, so each case can prove that a
    // failed read keeps both the earlier result and the edited plan.
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const NorixLiveReadResult earlier = workspace().values().liveResults.at(RadioModel::zp5k);
    const Bytes healthy = radio().memory();
    workspace().applyCompanyStandard();
    const auto plan = workspace().channels();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults and memory are reset on every pass, so only this case's fault is in effect.
        radio().faults() = {};
        radio().memory() = healthy;
        c.arrange(radio());
        // Called before each read so that every case starts from an acknowledged result rather
        // than from the previous case's panel.
        workspace().acknowledgeResult();
        workspace().readAttachedRadio(cable);
        ASSERT_TRUE(workspace().values().isLiveReading);
        ASSERT_NO_FATAL_FAILURE(finish());

        EXPECT_FALSE(workspace().values().isLiveReading);
        EXPECT_TRUE(workspace().values().showingReadFailure);
        // The message text is compared in full and must match the case exactly.
        EXPECT_EQ(workspace().values().readFailureMessage.toStdString(), c.text);
        EXPECT_EQ(workspace().values().liveReadStatus,
                  "ZP5K read stopped safely. No write was attempted.");
        EXPECT_FALSE(workspace().values().autoReadyModel);
        EXPECT_EQ(workspace().values().autoReadyPort, "");
        EXPECT_EQ(workspace().channels(), plan);
        // The earlier ZP5K result stays as it was, and the size check shows no new entry was
        // added.
        EXPECT_EQ(workspace().values().liveResults.at(RadioModel::zp5k), earlier);
        EXPECT_EQ(workspace().values().liveResults.size(), 1u);
    }
    // Across all seven failure cases, no memory-write command reached the radio.
    EXPECT_EQ(radio().countReceived(Command::memoryWrite), 0u);
}

// The simulated radio is a ZP5Ki while the user chose ZP5K; the expected message embeds the
// printable identity of the ZP5Ki's identity frame with its default serial.
TEST(WorkspaceReadTest, AZP5KiReadAsAZP5KFailsInTheReadAndNamesTheRequestedModel) {
    WorkspaceFixture fixture(RadioModel::zp5ki);
    fixture.choose(RadioModel::zp5k);
    fixture.workspace().readAttachedRadio(cable);
    ASSERT_NO_FATAL_FAILURE(fixture.finish());
    const std::string identity =
        NorixSerialReader::printableIdentity(sim::RadioFrames::identityFrame(
            RadioModel::zp5ki, sim::RadioFrames::defaultSerial(RadioModel::zp5ki)));
    EXPECT_EQ(fixture.workspace().values().readFailureMessage.toStdString(),
              "The connected radio did not identify as a ZP5K (" + identity +
                  "). Nothing was read or changed.");
    EXPECT_EQ(fixture.workspace().values().liveReadStatus,
              "ZP5K read stopped safely. No write was attempted.");
    // A failed identity check leaves no live result of any model.
    EXPECT_TRUE(fixture.workspace().values().liveResults.empty());
}

// A missing cable or missing model must change nothing but the notice fields.
TEST_F(WorkspaceTest, ReadWithoutCableOrModelOnlyShowsItsNotice) {
    const struct {
        const char* name;
        std::optional<RadioModel> model;
        QString port;
        QString title;
        QString message;
    } cases[] = {
        {"no cable", RadioModel::zp5k, "", "No cable selected",
         "Connect one powered-on radio, click Refresh Cables, and select the programming "
         "cable."},
        {"no cable and no model", std::nullopt, "", "No cable selected",
         "Connect one powered-on radio, click Refresh Cables, and select the programming "
         "cable."},
        {"no model", std::nullopt, cable, "Choose the radio type",
         "Select ZP5K or ZP5Ki in the main bar before reading."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.model);
        // The notice is hidden first, so showingNotice being true afterwards proves this call set
        // it.
        workspace().setShowingNotice(false);
        // Snapshots every value except the notice fields, so the comparison after the call shows
        // that the attempted read changed nothing else.
        const auto before = valuesBesideNotice(workspace());
        workspace().readAttachedRadio(c.port);
        EXPECT_TRUE(valuesBesideNotice(workspace()) == before);
        EXPECT_EQ(workspace().values().noticeTitle, c.title);
        EXPECT_EQ(workspace().values().noticeMessage, c.message);
        EXPECT_TRUE(workspace().values().showingNotice);
    }
    // No case opened a port.
    EXPECT_EQ(link.cable.portsOpened(), 0u);
}

}  // namespace
}  // namespace ferrolink::test_support
