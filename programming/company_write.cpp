/*
 * Builds the company image, writes it, and checks it after a power cycle.
 * writeCompanyConfiguration builds the target from the model's master, with the company standard
 * applied, using the builder the profile names. It then hands the target to writeTarget, which
 * checks that there is room for the records before programRadio sends any block.
 * verifyCompanyWrite later reads the radio again, refuses a different radio, compares the
 * read-back with the pending write, and only then saves the report.
 */
#include "programming/company_write.hpp"

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "model/company_standard.hpp"
#include "model/radio_profile.hpp"
#include "programming/program_report.hpp"
#include "programming/radio_programming.hpp"
#include "programming/read_back_verification.hpp"
#include "programming/write_baselines.hpp"
#include "programming/write_room.hpp"
#include "programming/write_targets.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

// Holds the image to write and the channels it was encoded from, so both reach the pending
// verification together.
struct CompanyTarget {
    Bytes image;
    std::vector<Channel> channels;
};

CompanyTarget buildCompanyTarget(const NorixLiveReadResult& before,
                                 ChannelAnnounceMode channelAnnounce, WallTime now) {
    const RadioModel model = before.model;
    const Bytes master = loadCompanyMaster(model);
    // The plan is the master's own channels with the standard applied, so their names and modes
    // come from the master.
    auto plan = CompanyStandard::applying(RCDCodec::channels(RCDDocument(master, model)));
    Bytes image;
    switch (radioProfile(model).companyTarget) {
        case CompanyTargetBuilder::masterTemplate:
            image = makeTargetOverTemplate(model, master, plan, channelAnnounce, now);
            break;
        // This builder also takes the baseline and the radio's own earlier read, before.rawData.
        // The plan is encoded over the raw image that results.
        case CompanyTargetBuilder::overWriteBaseline:
            image = RCDCodec::encodeRawRadioImage(
                makeTargetOverWriteBaseline(model, loadKiWriteBaseline(), master, before.rawData,
                                            channelAnnounce, now),
                plan);
            break;
    }
    return {std::move(image), std::move(plan)};
}

}  // namespace

NorixPendingVerification writeCompanyConfiguration(const std::string& port,
                                                   const NorixLiveReadResult& before,
                                                   ChannelAnnounceMode channelAnnounce,
                                                   const LinkContext& context) {
    // The clock is read once here, so the time placed in the target is the moment it is built.
    CompanyTarget target = buildCompanyTarget(before, channelAnnounce, context.clock->wallTime());
    return writeTarget(port, before, std::move(target.image), std::move(target.channels), context);
}

NorixPendingVerification writeTarget(const std::string& port, const NorixLiveReadResult& before,
                                     Bytes target, std::vector<Channel> channels,
                                     const LinkContext& context) {
    // A write that cannot be recorded must not start: the radio stays untouched.
    checkRoomForRecords(before, port, context);
    // The count of acknowledged blocks is kept in the pending write and goes into the report.
    const int acknowledged =
        programRadio(before.model, port, target, before.radioIdentity, context);
    // The slot layout is taken from the target as written, so the read-back order can be compared
    // against it.
    auto layout = RCDCodec::physicalChannelLayout(target);
    return {before, std::move(target), std::move(channels), acknowledged, std::move(layout)};
}

VerifiedWrite verifyCompanyWrite(const std::string& port, const NorixPendingVerification& pending,
                                 const LinkContext& context) {
    auto after = readRadio(port, pending.before.model, context);
    // Two radios given the same target in one second would pass each other's comparisons.
    if (!sameRadio(after.identity(), pending.before.identity())) {
        // Each identity is shown against the other, so the error names both radios.
        throw NorixSerialError::differentRadio(
            shownIdentity(pending.before.identity(), after.identity()),
            shownIdentity(after.identity(), pending.before.identity()));
    }
    // The decoded channels are returned and their count goes into the report.
    auto channels = verifyReadBack(pending, after.rawData);
    // The report is saved only after the identity check and the read-back check have both passed.
    auto report =
        saveProgramReport(pending.before, after, pending.target, pending.acknowledgedBlocks,
                          static_cast<int>(channels.size()), context, pending.writeKind());
    return {std::move(after), std::move(channels), std::move(report)};
}

}  // namespace ferrolink::NorixSerialReader
