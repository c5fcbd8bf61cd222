#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/channel.hpp"
#include "records/compared_input.hpp"

namespace ferrolink::records {

/// One field of one channel that differs, with both values as a person reads them.
struct FieldChange {
    /// The slot key, "D1" … "A16".
    std::string key;
    /// The channel's name on the first side.
    std::string name;
    /// "Name", "RX MHz", "TX MHz", "Mode", "RX tone", "TX tone", "Color code", "Time slot",
    /// "Contact", "Power" or "Scan".
    std::string field;
    std::string before;
    std::string after;

    bool operator==(const FieldChange&) const = default;
};

/// A run of configuration bytes that differ: first and last offset, both included.
struct ConfigurationRegion {
    std::size_t first = 0;
    std::size_t last = 0;

    std::size_t size() const { return last - first + 1; }
    bool operator==(const ConfigurationRegion&) const = default;
};

/// What differs from the first input to the second.
struct RadioDiff {
    /// Field by field, in slot order (D1 … A16), the fields in the order of FieldChange::field.
    std::vector<FieldChange> changes;
    /// Channels that are blank on the first side only (removed) or on the second only (added).
    std::vector<Channel> added;
    std::vector<Channel> removed;
    /// How many of the 32 channels differ in any way.
    std::size_t channelsDiffering = 0;
    /// Both inputs are images: the configuration and the slot order were compared too.
    bool bothImages = false;
    /// Two images: the runs of written configuration bytes that differ, as the verification after
    /// a write compares them, without the channel fields already shown as changes.
    std::vector<ConfigurationRegion> configuration;
    /// Two images: how many of the 32 record positions hold another slot's record; of an image
    /// that lacks records, the positions of the records both images hold.
    std::size_t recordsMoved = 0;
    /// The slots whose channel record the first or the second image does not hold (see
    /// ComparedInput::unreadableSlots), in slot order; their channels are not compared.
    std::vector<std::string> unreadableBefore;
    std::vector<std::string> unreadableAfter;
    /// How many channels were compared: the 32 less those unreadable on either side.
    std::size_t channelsCompared = 0;

    /// Some slot could not be read on one side.
    bool partial() const { return !unreadableBefore.empty() || !unreadableAfter.empty(); }
    bool identical() const {
        return channelsDiffering == 0 && configuration.empty() && recordsMoved == 0 && !partial();
    }
};

/// What differs from `before` to `after`. Names, frequencies (to the hertz), modes and tones are
/// compared; the tones of digital slots only between images, since a write keeps a digital
/// slot's tones whatever a plan says; colour code, time slot, contact, power and scan, which an
/// image does not hold, only between plans. Throws DifferentModelsError when both are images of
/// radios of different models.
RadioDiff compareInputs(const ComparedInput& before, const ComparedInput& after);

/// "14 of 32 channels differ, 3 configuration regions", or "Identical: …"; when a side lacks
/// channel records, "5 of 24 channels compared differ, …".
std::string summaryLine(const RadioDiff& diff);

/// "D13-D16, A1-A3, A7": slot keys in slot order, the consecutive slots of one kind as a range.
std::string slotsText(const std::vector<std::string>& keys);

/// "No channel record in From, not compared: D13-D16, A1-A16; in To: A5", the two sides called
/// `before` and `after`; empty when every slot was read on both sides.
std::string unreadableLine(const RadioDiff& diff, const std::string& before,
                           const std::string& after);

/// "0x00094-0x00099".
std::string regionText(const ConfigurationRegion& region);

}  // namespace ferrolink::records
