/*
 * Builds the 130,000-byte image to write to a radio, by one of two paths. For a model whose reads
 * leave gaps, the master's read is merged over a captured baseline. For a model written over a
 * template, the plan is encoded into a fresh read. Both paths then set the Channel Announce bytes,
 * stamp the local programming time and decode the result once, so an image that does not decode
 * throws instead of being returned. The two per-model entry points at the end only supply their
 * profile's model.
 */
#include "programming/write_targets.hpp"

#include <algorithm>

#include "formats/image_marker.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "model/radio_profile.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

// Start of the six-byte timestamp block: the year in two bytes, then the month, day, hour and
// minute.
constexpr std::size_t timestampOffset = 148;
constexpr std::size_t announceLength = RCDCodec::channelAnnounceOn.size();
// One past the last Channel Announce byte; an image shorter than this gets no setting at all.
constexpr std::size_t announceEnd = RCDCodec::channelAnnounceOffset + announceLength;

void setChannelAnnounce(Bytes& image, ChannelAnnounceMode mode) {
    // Preserve changes nothing here; the caller copies the target radio's own bytes in first when
    // it has them.
    if (image.size() < announceEnd || mode == ChannelAnnounceMode::preserve) {
        return;
    }
    const auto& pattern = mode == ChannelAnnounceMode::on ? RCDCodec::channelAnnounceOn
                                                          : RCDCodec::channelAnnounceOff;
    std::copy(pattern.begin(), pattern.end(),
              image.begin() + static_cast<std::ptrdiff_t>(RCDCodec::channelAnnounceOffset));
}

/// Year (16-bit little-endian), month, day, hour and minute of `now` in the user's time zone.
void stampTimestamp(Bytes& image, WallTime now) {
    const LocalTime local = localTime(now);
    // The year goes low byte first at offset 148 and high byte at 149, so the month lands at 150
    // and the minute at 153.
    writeUInt16LE(image, static_cast<std::uint16_t>(local.year), timestampOffset);
    image[timestampOffset + 2] = static_cast<std::uint8_t>(local.month);
    image[timestampOffset + 3] = static_cast<std::uint8_t>(local.day);
    image[timestampOffset + 4] = static_cast<std::uint8_t>(local.hour);
    image[timestampOffset + 5] = static_cast<std::uint8_t>(local.minute);
}

}  // namespace

Bytes withUnreadBytesFrom(const Bytes& baseline, const Bytes& readable, RadioModel model) {
    if (baseline.size() != radioImageSize || readable.size() != radioImageSize) {
        throw NorixSerialError::invalidRadioImage();
    }
    Bytes merged = baseline;
    // Only the ranges the model's profile reads are taken from `readable`; every other byte stays
    // the baseline's.
    for (const auto& range : radioProfile(model).readRanges) {
        const auto first = static_cast<std::ptrdiff_t>(range.first);
        // `last` is the start of a range's final block, so the copy runs a whole block past it: a
        // range with first 0 and last 128 copies 128 + readBlockSize bytes.
        const auto end = static_cast<std::ptrdiff_t>(range.last + readBlockSize);
        std::copy(readable.begin() + first, readable.begin() + end, merged.begin() + first);
    }
    return merged;
}

Bytes makeTargetOverWriteBaseline(RadioModel model, const Bytes& baseline, const Bytes& masterRead,
                                  const std::optional<Bytes>& preservingTargetSettings,
                                  ChannelAnnounceMode channelAnnounce, WallTime now) {
    Bytes target = withUnreadBytesFrom(baseline, masterRead, model);
    // Taken only in Preserve mode with a target image long enough to hold the setting; otherwise
    // the merged bytes keep whatever they already had.
    if (channelAnnounce == ChannelAnnounceMode::preserve && preservingTargetSettings &&
        preservingTargetSettings->size() >= announceEnd) {
        const auto from = preservingTargetSettings->begin() +
                          static_cast<std::ptrdiff_t>(RCDCodec::channelAnnounceOffset);
        std::copy(from, from + announceLength,
                  target.begin() + static_cast<std::ptrdiff_t>(RCDCodec::channelAnnounceOffset));
    }
    setChannelAnnounce(target, channelAnnounce);
    stampTimestamp(target, now);
    RCDDocument check(target, model);
    return target;
}

Bytes makeTargetOverTemplate(RadioModel model, const Bytes& freshRead,
                             const std::vector<Channel>& channels,
                             ChannelAnnounceMode channelAnnounce, WallTime now) {
    // The size and marker are checked before encoding, because the plan is encoded over this
    // template's bytes.
    if (freshRead.size() != radioImageSize || !holdsImageMarker(freshRead)) {
        throw NorixSerialError::invalidRadioImage();
    }
    Bytes target = RCDCodec::encodeRawRadioImage(freshRead, channels);
    setChannelAnnounce(target, channelAnnounce);
    stampTimestamp(target, now);
    RCDDocument check(target, model);
    return target;
}

Bytes makeKiCloneTarget(const Bytes& baseline, const Bytes& masterRead,
                        const std::optional<Bytes>& preservingTargetSettings,
                        ChannelAnnounceMode channelAnnounce, WallTime now) {
    return makeTargetOverWriteBaseline(zp5kiProfile.model, baseline, masterRead,
                                       preservingTargetSettings, channelAnnounce, now);
}

Bytes makeZP5KWriteTarget(const Bytes& freshRead, const std::vector<Channel>& channels,
                          ChannelAnnounceMode channelAnnounce, WallTime now) {
    return makeTargetOverTemplate(zp5kProfile.model, freshRead, channels, channelAnnounce, now);
}

}  // namespace ferrolink::NorixSerialReader
