#pragma once

#include <optional>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "formats/time_text.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// `readable` in every block a read of `model` returns, `baseline` in the bytes no read of it
/// ever returns (a ZP5Ki's four gap ranges; none for a ZP5K). Both must be 130,000 bytes: throws
/// NorixSerialError::invalidRadioImage otherwise.
Bytes withUnreadBytesFrom(const Bytes& baseline, const Bytes& readable, RadioModel model);

/// The target of a model whose read leaves gaps, before the company plan is encoded into it: the
/// master's bytes wherever `model` can be read, the captured write baseline's in the ranges it
/// cannot, the Channel Announce setting (Preserve takes the target radio's own bytes when its
/// image is given and long enough, else keeps the master's) and the programming timestamp of
/// `now` in local time. Throws NorixSerialError::invalidRadioImage for a baseline or master other
/// than 130,000 bytes, and RCDError when the result does not decode.
Bytes makeTargetOverWriteBaseline(RadioModel model, const Bytes& baseline, const Bytes& masterRead,
                                  const std::optional<Bytes>& preservingTargetSettings,
                                  ChannelAnnounceMode channelAnnounce, WallTime now);

/// The target of a model written over a template: `freshRead` (in a company write the master)
/// with the plan encoded over it, the Channel Announce setting and the programming timestamp of
/// `now` in local time. Throws NorixSerialError::invalidRadioImage unless the template is 130,000
/// bytes with "RCDB" at offset 2; passes on RCDError from encoding and the final decode.
Bytes makeTargetOverTemplate(RadioModel model, const Bytes& freshRead,
                             const std::vector<Channel>& channels,
                             ChannelAnnounceMode channelAnnounce, WallTime now);

/// The ZP5Ki target over its write baseline (makeTargetOverWriteBaseline for a ZP5Ki).
Bytes makeKiCloneTarget(const Bytes& baseline, const Bytes& masterRead,
                        const std::optional<Bytes>& preservingTargetSettings,
                        ChannelAnnounceMode channelAnnounce, WallTime now);

/// The ZP5K target over its template (makeTargetOverTemplate for a ZP5K).
Bytes makeZP5KWriteTarget(const Bytes& freshRead, const std::vector<Channel>& channels,
                          ChannelAnnounceMode channelAnnounce, WallTime now);

}  // namespace ferrolink::NorixSerialReader
