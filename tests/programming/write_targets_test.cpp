/*
 * Checks the two builders of radio write images. makeKiCloneTarget merges a write baseline, a
 * company master and an optional image of the target radio. makeZP5KWriteTarget lays a channel
 * plan onto a master template. The baseline images are built once and shared, and each test
 * compares a built target with its sources, either byte by byte or at the five announce bytes and
 * the six stamp bytes from offset 148. The last tests expect malformed inputs to throw
 * NorixSerialError and record-scan failures to come out as RCDError.
 */
#include "programming/write_targets.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "formats/rcd_error.hpp"
#include "link/norix_serial_error.hpp"
#include "model/company_standard.hpp"
#include "tools/baseline_images.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// Start of the five channel-announce bytes; the comment on AnnounceCase puts them at 1266 to 1270,
// so an image needs at least 1271 bytes to hold all of them.
constexpr std::size_t announceAt = RCDCodec::channelAnnounceOffset;

// The function-local static builds the images on first use only and hands every test the same
// instance, so a test that changes an image works on a copy of it.
const baselines::BaselineImages& images() {
    static const auto made = baselines::makeBaselineImages();
    return made;
}

/// 2026-12-03 23:05 UTC.
const WallTime lateEvening =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 3} + hours{23} + minutes{5};

// Copies the five announce bytes out so two images can be compared with one EXPECT_EQ; the image
// must hold at least announceAt + 5 bytes.
std::array<std::uint8_t, 5> announceBytes(const Bytes& image) {
    std::array<std::uint8_t, 5> bytes{};
    std::copy_n(image.begin() + announceAt, 5, bytes.begin());
    return bytes;
}

// Decodes the master's channels as the given model and passes them through
// CompanyStandard::applying, giving the plan that makeZP5KWriteTarget lays back onto that same
// master.
std::vector<Channel> companyPlan(const Bytes& master, RadioModel model) {
    return CompanyStandard::applying(RCDCodec::channels(RCDDocument(master, model)));
}

/// Sets TZ for the life of the value and restores it after.
class TimeZone {
public:
    // The old value is copied into a std::string before setenv, since setenv may invalidate the
    // pointer getenv returned; tzset makes the C library's local-time conversions see the new
    // zone.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // A TZ that was unset at construction is unset again rather than set to some value, so the
    // process's zone is as it was before.
    ~TimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Outside the stamp bytes 148 to 153, every byte must come from the baseline inside an unreadable
// range and from the master elsewhere; the checks after the loop pin the first gap's edges at
// 85200 and, exclusive, 85600.
TEST(KiCloneTarget, TakesUnreadableRangesFromTheBaselineAndTheRestFromTheMaster) {
    const Bytes& baseline = images().kiWriteBaseline;
    const Bytes& master = images().kiCompanyMaster;
    const Bytes target = makeKiCloneTarget(baseline, master, std::nullopt,
                                           ChannelAnnounceMode::preserve, lateEvening);
    ASSERT_EQ(target.size(), radioImageSize);
    const auto gaps = baselines::kiUnreadableRanges();
    for (std::size_t i = 0; i < target.size(); ++i) {
        const bool inGap = std::any_of(gaps.begin(), gaps.end(), [i](const auto& gap) {
            return i >= gap.first && i < gap.second;
        });
        const bool stamped = i >= 148 && i < 154;
        if (!stamped) {
            ASSERT_EQ(target[i], inGap ? baseline[i] : master[i]) << "byte " << i;
        }
    }
    // The bytes on either side of the first gap differ between the two images.
    ASSERT_NE(baseline[85199], master[85199]);
    ASSERT_NE(baseline[85600], master[85600]);
    EXPECT_EQ(target[85199], master[85199]);
    EXPECT_EQ(target[85200], baseline[85200]);
    EXPECT_EQ(target[85599], baseline[85599]);
    EXPECT_EQ(target[85600], master[85600]);
    // The physical channel layout follows the master even though some ranges of the image come
    // from the baseline.
    EXPECT_EQ(RCDCodec::physicalChannelLayout(target), RCDCodec::physicalChannelLayout(master));
}

struct AnnounceCase {
    std::string name;
    ChannelAnnounceMode mode;
    /// Length of the target radio's own image, if one is given; its bytes 1266-1270 are 11 22
    /// 33 44 55.
    std::optional<std::size_t> ownImageLength;
    /// "on", "off", "own" (the target radio's) or "master".
    std::string expected;

    friend void PrintTo(const AnnounceCase& c, std::ostream* out) { *out << c.name; }
};

class KiCloneAnnounceTest : public testing::TestWithParam<AnnounceCase> {};

// Builds a zero-filled own image whose announce bytes are 11 22 33 44 55, then expects the fixed
// on or off pattern, those own bytes, or the master's bytes for "master" and any other word.
TEST_P(KiCloneAnnounceTest, SetsChannelAnnounce) {
    const auto& c = GetParam();
    std::optional<Bytes> own;
    if (c.ownImageLength) {
        own = Bytes(*c.ownImageLength, 0x00);
        // The bound stops the fill at the image's end: with a length of 1270 only bytes 1266 to
        // 1269 are set, and the builder is expected to keep the master's bytes instead.
        for (std::size_t i = 0; i < 5 && announceAt + i < own->size(); ++i) {
            (*own)[announceAt + i] = static_cast<std::uint8_t>(0x11 * (i + 1));
        }
    }
    const Bytes& master = images().kiCompanyMaster;
    const Bytes target =
        makeKiCloneTarget(images().kiWriteBaseline, master, own, c.mode, lateEvening);
    std::array<std::uint8_t, 5> expected = announceBytes(master);
    if (c.expected == "on") {
        expected = RCDCodec::channelAnnounceOn;
    } else if (c.expected == "off") {
        expected = RCDCodec::channelAnnounceOff;
    } else if (c.expected == "own") {
        expected = {0x11, 0x22, 0x33, 0x44, 0x55};
    }
    EXPECT_EQ(announceBytes(target), expected);
}

// Preserve takes the target radio's bytes only when its image holds all five: 1271 bytes is the
// shortest that does, while 1270 bytes or no image keeps the master's; on and off override any own
// image.
INSTANTIATE_TEST_SUITE_P(
    Cases, KiCloneAnnounceTest,
    testing::Values(AnnounceCase{"On", ChannelAnnounceMode::on, std::nullopt, "on"},
                    AnnounceCase{"OnOverTheTargetRadiosOwn", ChannelAnnounceMode::on,
                                 radioImageSize, "on"},
                    AnnounceCase{"Off", ChannelAnnounceMode::off, radioImageSize, "off"},
                    AnnounceCase{"PreserveTakesTheTargetRadiosOwn", ChannelAnnounceMode::preserve,
                                 radioImageSize, "own"},
                    AnnounceCase{"PreserveWithTheShortestUsableImage",
                                 ChannelAnnounceMode::preserve, 1271, "own"},
                    AnnounceCase{"PreserveWithoutAnImageKeepsTheMasters",
                                 ChannelAnnounceMode::preserve, std::nullopt, "master"},
                    AnnounceCase{"PreserveWithAShortImageKeepsTheMasters",
                                 ChannelAnnounceMode::preserve, 1270, "master"}),
    [](const auto& info) { return info.param.name; });

TEST(ZP5KWriteTarget, SetsChannelAnnounceOrKeepsTheTemplates) {
    const Bytes& master = images().zp5kCompanyMaster;
    const auto plan = companyPlan(master, RadioModel::zp5k);
    EXPECT_EQ(
        announceBytes(makeZP5KWriteTarget(master, plan, ChannelAnnounceMode::on, lateEvening)),
        RCDCodec::channelAnnounceOn);
    EXPECT_EQ(
        announceBytes(makeZP5KWriteTarget(master, plan, ChannelAnnounceMode::off, lateEvening)),
        RCDCodec::channelAnnounceOff);
    EXPECT_EQ(announceBytes(
                  makeZP5KWriteTarget(master, plan, ChannelAnnounceMode::preserve, lateEvening)),
              announceBytes(master));
}

// Marks the bytes the builder may change: the stamp bytes 148 to 153, the five announce bytes, and
// 48 bytes from each record's name offset found in the master. Every other byte must equal the
// template's, and decoding the target then spot-checks the first channel's receive frequency and
// the last channel's receive tone.
TEST(ZP5KWriteTarget, ChangesOnlyRecordsTimestampAndAnnounceOfTheTemplate) {
    const Bytes& master = images().zp5kCompanyMaster;
    const Bytes target = makeZP5KWriteTarget(master, companyPlan(master, RadioModel::zp5k),
                                             ChannelAnnounceMode::on, lateEvening);
    std::vector<bool> mayDiffer(radioImageSize, false);
    for (std::size_t i = 148; i < 154; ++i) {
        mayDiffer[i] = true;
    }
    for (std::size_t i = announceAt; i < announceAt + 5; ++i) {
        mayDiffer[i] = true;
    }
    for (const auto& [key, record] : RCDCodec::scanRecords(master)) {
        for (std::size_t i = 0; i < 48; ++i) {
            mayDiffer[static_cast<std::size_t>(record.nameOffset) + i] = true;
        }
    }
    for (std::size_t i = 0; i < radioImageSize; ++i) {
        if (!mayDiffer[i]) {
            ASSERT_EQ(target[i], master[i]) << "byte " << i;
        }
    }
    const auto channels = RCDCodec::channels(RCDDocument(target, RadioModel::zp5k));
    EXPECT_DOUBLE_EQ(channels.front().rxMHz, 464.5);
    EXPECT_EQ(channels.back().rxTone, "67.0 Hz");
}

// Both targets are built at the same local wall time, once in UTC and once five hours west with
// the instant five hours later, so equal stamps show the stamp is local time and that both
// builders write it to the same six bytes.
TEST(WriteTargets, StampProgrammingTimeInLocalTime) {
    const Bytes& master = images().zp5kCompanyMaster;
    const auto plan = companyPlan(master, RadioModel::zp5k);
    const std::array<std::uint8_t, 6> expected{0xEA, 0x07, 0x0C, 0x03, 0x17, 0x05};
    const auto stamp = [](const Bytes& image) {
        std::array<std::uint8_t, 6> bytes{};
        std::copy_n(image.begin() + 148, 6, bytes.begin());
        return bytes;
    };
    {
        TimeZone utc("UTC0");
        EXPECT_EQ(stamp(makeZP5KWriteTarget(master, plan, ChannelAnnounceMode::off, lateEvening)),
                  expected);
    }
    {
        // 2026-12-03 23:05 five hours west of UTC is 2026-12-04 04:05 UTC.
        TimeZone west("EST5");
        const WallTime sameLocalTime = lateEvening + hours{5};
        EXPECT_EQ(stamp(makeKiCloneTarget(images().kiWriteBaseline, images().kiCompanyMaster,
                                          std::nullopt, ChannelAnnounceMode::off, sameLocalTime)),
                  expected);
    }
}

// Each input differs from a valid one in a single way: either the marker is moved to offset 3 with
// byte 2 cleared, or one byte is cut off the end. Every builder must reject it with the
// invalidRadioImage kind.
TEST(WriteTargets, RefuseImagesOfTheWrongSizeOrForm) {
    const Bytes& master = images().zp5kCompanyMaster;
    const auto plan = companyPlan(master, RadioModel::zp5k);
    Bytes markerMoved = master;
    markerMoved[2] = 0x00;
    std::copy_n("RCDB", 4, markerMoved.begin() + 3);
    Bytes shortImage(master.begin(), master.end() - 1);

    // A build that returns is a failure; an exception other than NorixSerialError is not caught
    // here and gtest reports it as thrown by the test.
    const auto expectInvalid = [](const std::function<void()>& build, const char* what) {
        try {
            build();
            ADD_FAILURE() << what << " was accepted";
        } catch (const NorixSerialError& error) {
            EXPECT_EQ(error.kind(), NorixSerialError::Kind::invalidRadioImage) << what;
        }
    };
    const auto on = ChannelAnnounceMode::on;
    expectInvalid([&] { makeZP5KWriteTarget(markerMoved, plan, on, lateEvening); },
                  "a template with RCDB at offset 3");
    expectInvalid([&] { makeZP5KWriteTarget(shortImage, plan, on, lateEvening); },
                  "a 129,999-byte template");
    expectInvalid(
        [&] {
            makeKiCloneTarget(shortImage, images().kiCompanyMaster, std::nullopt, on, lateEvening);
        },
        "a 129,999-byte baseline");
    expectInvalid(
        [&] {
            makeKiCloneTarget(images().kiWriteBaseline, shortImage, std::nullopt, on, lateEvening);
        },
        "a 129,999-byte master");
}

// Renaming one record in the plan is expected to surface as the record scan's own RCDError with
// the missingChannels kind and a count of 31, not wrapped in a NorixSerialError.
TEST(WriteTargets, PassOnTheRecordScansErrors) {
    const Bytes& master = images().zp5kCompanyMaster;
    auto plan = companyPlan(master, RadioModel::zp5k);
    plan[3].name = "Dispatch";
    try {
        makeZP5KWriteTarget(master, plan, ChannelAnnounceMode::on, lateEvening);
        ADD_FAILURE() << "a plan that renames a record was accepted";
    } catch (const RCDError& error) {
        EXPECT_EQ(error.kind(), RCDError::Kind::missingChannels);
        EXPECT_EQ(error.count(), 31);
    }
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
