#pragma once

// The three baseline images the program ships, made from simulated sample images so that the
// same bytes come out on every run and machine. tools/make_baselines writes them to resources/;
// the programming tests rebuild them to check that the committed files still match.

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "formats/byte_buffer.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "model/radio_profile.hpp"
#include "programming/write_targets.hpp"
#include "sim/sample_image.hpp"

namespace ferrolink::baselines {

struct BaselineImages {
    /// The captured ZP5Ki write baseline: another radio's image, so it differs from the master
    /// everywhere, the four unreadable ranges included.
    Bytes kiWriteBaseline;
    /// The ZP5Ki company master, its records in a physical order other than D1 ... A16.
    Bytes kiCompanyMaster;
    /// The ZP5K company master.
    Bytes zp5kCompanyMaster;
};

/// The four ZP5Ki ranges a read never returns, as [first, end).
inline std::vector<std::pair<std::size_t, std::size_t>> kiUnreadableRanges() {
    std::vector<std::pair<std::size_t, std::size_t>> gaps;
    const auto ranges = zp5kiProfile.readRanges;
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        gaps.emplace_back(ranges[i].last + readBlockSize, ranges[i + 1].first);
    }
    return gaps;
}

inline void require(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error("baseline images: " + what);
    }
}

/// Where the record scan finds each slot's record.
inline std::map<std::string, std::size_t> recordOffsets(const Bytes& image) {
    std::map<std::string, std::size_t> offsets;
    for (const auto& [key, record] : RCDCodec::scanRecords(image)) {
        offsets[key] = static_cast<std::size_t>(record.nameOffset);
    }
    return offsets;
}

inline BaselineImages makeBaselineImages() {
    sim::SampleImageOptions kiMaster;
    kiMaster.seed = 0x5A5B'4B69'0001;
    kiMaster.recordOrder = sim::shuffledRecordOrder(0x4B69'0001);
    kiMaster.channelAnnounceOn = true;
    kiMaster.year = 2025;
    kiMaster.month = 6;
    kiMaster.day = 17;
    kiMaster.hour = 14;
    kiMaster.minute = 2;

    sim::SampleImageOptions kiBaseline;
    kiBaseline.seed = 0x5A5B'4B69'0002;
    kiBaseline.recordOrder = sim::shuffledRecordOrder(0x4B69'0002);
    kiBaseline.channelAnnounceOn = false;
    kiBaseline.year = 2024;
    kiBaseline.month = 3;
    kiBaseline.day = 8;
    kiBaseline.hour = 10;
    kiBaseline.minute = 27;

    sim::SampleImageOptions zp5kMaster;
    zp5kMaster.seed = 0x5A5B'354B'0001;
    zp5kMaster.recordOrder = sim::shuffledRecordOrder(0x354B'0001);
    zp5kMaster.channelAnnounceOn = false;
    zp5kMaster.year = 2025;
    zp5kMaster.month = 6;
    zp5kMaster.day = 17;
    zp5kMaster.hour = 14;
    zp5kMaster.minute = 9;

    BaselineImages images{sim::makeSampleImage(kiBaseline), sim::makeSampleImage(kiMaster),
                          sim::makeSampleImage(zp5kMaster)};

    // Another radio's settings differ from the master's in every byte a ZP5Ki read cannot
    // return and in the readable bytes on either side, so a clone that took any byte from the
    // wrong image would show.
    for (const auto& [first, end] : kiUnreadableRanges()) {
        for (std::size_t i = first - 1; i <= end; ++i) {
            if (images.kiWriteBaseline[i] == images.kiCompanyMaster[i]) {
                images.kiWriteBaseline[i] = static_cast<std::uint8_t>(~images.kiCompanyMaster[i]);
            }
        }
    }

    // What the images must show for the builders and checks to be tested on them.
    const std::pair<const Bytes*, const sim::SampleImageOptions*> made[] = {
        {&images.kiWriteBaseline, &kiBaseline},
        {&images.kiCompanyMaster, &kiMaster},
        {&images.zp5kCompanyMaster, &zp5kMaster}};
    for (const auto& [image, options] : made) {
        require(recordOffsets(*image) == sim::sampleRecordOffsets(*options),
                "a record missing or an extra record match");
        require(std::count(image->begin(), image->end(), 0xFF) < 65'000, "an image mostly erased");
    }
    require(RCDCodec::physicalChannelLayout(images.kiCompanyMaster) != sim::defaultRecordOrder(),
            "the ZP5Ki master's records lie in id order");
    for (const auto& [first, end] : kiUnreadableRanges()) {
        require(images.kiWriteBaseline[first] != images.kiCompanyMaster[first] &&
                    images.kiWriteBaseline[end - 1] != images.kiCompanyMaster[end - 1] &&
                    images.kiWriteBaseline[first - 1] != images.kiCompanyMaster[first - 1] &&
                    images.kiWriteBaseline[end] != images.kiCompanyMaster[end],
                "the baseline equals the master at the edge of an unreadable range");
    }
    const Bytes clone = NorixSerialReader::makeKiCloneTarget(
        images.kiWriteBaseline, images.kiCompanyMaster, std::nullopt, ChannelAnnounceMode::preserve,
        WallTime{});
    require(recordOffsets(clone) == sim::sampleRecordOffsets(kiMaster),
            "a clone of the ZP5Ki master finds other records than the master");
    return images;
}

}  // namespace ferrolink::baselines
