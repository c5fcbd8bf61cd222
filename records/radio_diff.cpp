/*
 * Compares two radio inputs, images or channel plans, channel by channel, and for two images also
 * by their configuration bytes. compareInputs pairs the channel lists by position and skips slots
 * unreadable on either side. It counts a channel filled on one side only as added or removed, and
 * otherwise collects field changes. For two images it then lists the differing configuration bytes
 * outside the channel fields, and counts records that lie in another place. summaryLine,
 * unreadableLine, slotsText and regionText turn a RadioDiff into text.
 */
#include "records/radio_diff.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "formats/rcd_codec.hpp"
#include "link/norix_serial_error.hpp"
#include "model/frequency_text.hpp"
#include "programming/configuration_verification.hpp"
#include "records/input_file_error.hpp"

namespace ferrolink::records {

namespace {

/// The bytes of a channel record that a channel shows: the name (0-31) and the frequencies and
/// tone codes (36-47). Bytes 32-35 are not interpreted, so a change there is a configuration
/// change.
constexpr std::size_t recordNameSize = 32;
constexpr std::size_t recordFieldsFirst = 36;
constexpr std::size_t recordSize = 48;

// Finite values are compared rounded to whole hertz, so 446.00625 and 446.006250001 are equal. NaN
// never equals itself as a double, so non-finite values are compared by their typed text instead.
bool sameFrequency(double a, double b) {
    if (std::isfinite(a) && std::isfinite(b)) {
        return std::llround(a * 1e6) == std::llround(b * 1e6);
    }
    return typedMHzText(a) == typedMHzText(b);
}

/// Which fields two inputs hold both.
struct ComparedFields {
    // Set by compareInputs only when both inputs are images.
    bool tonesOfDigitalSlots = false;
    // Set by compareInputs only when neither input is an image.
    bool planFields = false;
};

void compareChannel(const Channel& a, const Channel& b, const ComparedFields& fields,
                    std::vector<FieldChange>& changes) {
    const std::string key = a.rcdKey();
    auto add = [&](const char* field, std::string before, std::string after) {
        changes.push_back({key, a.name, field, std::move(before), std::move(after)});
    };
    if (a.name != b.name) {
        add("Name", a.name, b.name);
    }
    if (!sameFrequency(a.rxMHz, b.rxMHz)) {
        add("RX MHz", typedMHzText(a.rxMHz), typedMHzText(b.rxMHz));
    }
    if (!sameFrequency(a.txMHz, b.txMHz)) {
        add("TX MHz", typedMHzText(a.txMHz), typedMHzText(b.txMHz));
    }
    if (a.mode != b.mode) {
        add("Mode", std::string(rawValue(a.mode)), std::string(rawValue(b.mode)));
    }
    // Slots 1-16 have their tones compared only when both inputs are images. Higher ids always
    // have them compared.
    if (a.id > 16 || fields.tonesOfDigitalSlots) {
        if (a.rxTone != b.rxTone) {
            add("RX tone", a.rxTone, b.rxTone);
        }
        if (a.txTone != b.txTone) {
            add("TX tone", a.txTone, b.txTone);
        }
    }
    // Color code, time slot, contact, power and scan are compared only between two plans.
    if (!fields.planFields) {
        return;
    }
    if (a.colorCode != b.colorCode) {
        add("Color code", std::to_string(a.colorCode), std::to_string(b.colorCode));
    }
    if (a.timeSlot != b.timeSlot) {
        add("Time slot", std::to_string(a.timeSlot), std::to_string(b.timeSlot));
    }
    if (a.contact != b.contact) {
        add("Contact", a.contact, b.contact);
    }
    if (a.power != b.power) {
        add("Power", std::string(rawValue(a.power)), std::string(rawValue(b.power)));
    }
    if (a.scan != b.scan) {
        add("Scan", a.scan ? "yes" : "no", b.scan ? "yes" : "no");
    }
}

using Records = std::map<std::string, RCDRecord>;

/// The differing written configuration bytes of two images, in runs that go on across write
/// blocks, without the channel fields of records that lie at the same place in both.
std::vector<ConfigurationRegion> configurationRegions(const Bytes& a, const Bytes& b,
                                                      const Records& recordsA,
                                                      const Records& recordsB, RadioModel model) {
    // Marks the bytes already reported as channel fields. For a record at the same nameOffset in
    // both images, bytes 0-31 and 36-47 of its 48 are marked, while 32-35 stay unmarked and so
    // still count as configuration. The bound on offset + i keeps a record near the end of the
    // image inside the vector.
    std::vector<bool> shown(a.size(), false);
    for (const auto& [key, record] : recordsA) {
        const auto other = recordsB.find(key);
        if (other == recordsB.end() || other->second.nameOffset != record.nameOffset) {
            continue;
        }
        const auto offset = static_cast<std::size_t>(record.nameOffset);
        for (std::size_t i = 0; i < recordSize && offset + i < shown.size(); ++i) {
            shown[offset + i] = i < recordNameSize || i >= recordFieldsFirst;
        }
    }
    std::vector<ConfigurationRegion> regions;
    const auto runs = NorixSerialReader::configurationDifferences(
        a, b, model, std::numeric_limits<std::size_t>::max());
    for (const NorixSerialReader::ByteRun& run : runs) {
        // Runs are inclusive. Marked offsets are dropped, and the rest extend the previous region
        // when adjacent, so runs 10-12 and 13-15 become one region 10-15. A run broken by channel
        // fields becomes two regions.
        for (std::size_t offset = run.first; offset <= run.last; ++offset) {
            if (shown[offset]) {
                continue;
            }
            if (!regions.empty() && regions.back().last + 1 == offset) {
                regions.back().last = offset;
            } else {
                regions.push_back({offset, offset});
            }
        }
    }
    return regions;
}

/// The slot keys of `records` that `other` holds too, in the order they lie in their image.
std::vector<std::string> sharedLayout(const Records& records, const Records& other) {
    std::vector<std::string> layout = RCDCodec::physicalChannelLayout(records);
    std::erase_if(layout, [&](const std::string& key) { return !other.contains(key); });
    return layout;
}

// Both layouts keep only the keys the other side holds, in image order, and each position where
// the keys differ counts once. For orders X,Y,Z and Y,X,Z, positions 0 and 1 differ, giving 2.
std::size_t recordsMoved(const Records& a, const Records& b) {
    const auto layoutA = sharedLayout(a, b);
    const auto layoutB = sharedLayout(b, a);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < layoutA.size() && i < layoutB.size(); ++i) {
        moved += layoutA[i] != layoutB[i] ? 1 : 0;
    }
    return moved;
}

}  // namespace

RadioDiff compareInputs(const ComparedInput& before, const ComparedInput& after) {
    RadioDiff diff;
    diff.bothImages = before.image && after.image;
    // Models are checked only when both inputs are images and each names its model. Otherwise the
    // comparison goes on.
    if (diff.bothImages && before.model && after.model && *before.model != *after.model) {
        throw DifferentModelsError(
            before.file.string() + " is of a " + std::string(rawValue(*before.model)) + " and " +
            after.file.string() + " of a " + std::string(rawValue(*after.model)) +
            ": radios of different models cannot be compared.");
    }
    const ComparedFields fields{diff.bothImages, !before.image && !after.image};
    diff.unreadableBefore = before.unreadableSlots;
    diff.unreadableAfter = after.unreadableSlots;
    const auto unreadable = [](const std::vector<std::string>& slots, const std::string& key) {
        return std::find(slots.begin(), slots.end(), key) != slots.end();
    };
    // Channels are paired by position, and any extra channels on the longer side are not compared.
    for (std::size_t i = 0; i < before.channels.size() && i < after.channels.size(); ++i) {
        const Channel& a = before.channels[i];
        const Channel& b = after.channels[i];
        if (unreadable(diff.unreadableBefore, a.rcdKey()) ||
            unreadable(diff.unreadableAfter, b.rcdKey())) {
            continue;
        }
        ++diff.channelsCompared;
        // A channel equal to the blank of its own id is empty. One filled on the after side only
        // is added (after's channel), and one filled on the before side only is removed (before's
        // channel). Either counts as differing with no field changes.
        const bool blankA = a == Channel::blank(a.id);
        const bool blankB = b == Channel::blank(b.id);
        if (blankA != blankB) {
            (blankA ? diff.added : diff.removed).push_back(blankA ? b : a);
            ++diff.channelsDiffering;
            continue;
        }
        const std::size_t changed = diff.changes.size();
        compareChannel(a, b, fields, diff.changes);
        // A channel counts once however many of its fields changed.
        diff.channelsDiffering += diff.changes.size() > changed ? 1 : 0;
    }
    if (diff.bothImages) {
        // When neither image names its model, the model falls back to zp5k.
        const RadioModel model = before.model.value_or(after.model.value_or(RadioModel::zp5k));
        const Records recordsA = RCDCodec::scanRecords(*before.image);
        const Records recordsB = RCDCodec::scanRecords(*after.image);
        diff.configuration =
            configurationRegions(*before.image, *after.image, recordsA, recordsB, model);
        diff.recordsMoved = recordsMoved(recordsA, recordsB);
    }
    return diff;
}

std::string summaryLine(const RadioDiff& diff) {
    if (diff.identical()) {
        return diff.bothImages ? "Identical: the 32 channels and the configuration are the same."
                               : "Identical: the 32 channels are the same.";
    }
    std::string line;
    // When the diff is not partial, the count is out of all 32 channels. Otherwise it is out of
    // those compared, or the line says none was compared.
    if (!diff.partial()) {
        line = std::to_string(diff.channelsDiffering) + " of 32 channels differ";
    } else if (diff.channelsCompared == 0) {
        line = "No channel was read on both sides";
    } else {
        line = std::to_string(diff.channelsDiffering) + " of " +
               std::to_string(diff.channelsCompared) + " channels compared differ";
    }
    if (diff.bothImages) {
        const std::size_t regions = diff.configuration.size();
        line += ", " + std::to_string(regions) +
                (regions == 1 ? " configuration region" : " configuration regions");
        if (diff.recordsMoved > 0) {
            line += ", " + std::to_string(diff.recordsMoved) + " records in another place";
        }
    }
    return line;
}

// Folds keys that share their first character and whose numbers after it follow on into ranges.
// "A1", "A2", "A3", "B5" gives "A1-A3, B5". Each key's text after its first character must parse
// with stoi.
std::string slotsText(const std::vector<std::string>& keys) {
    std::string text;
    std::size_t i = 0;
    while (i < keys.size()) {
        std::size_t last = i;
        while (last + 1 < keys.size() && keys[last + 1].front() == keys[i].front() &&
               std::stoi(keys[last + 1].substr(1)) == std::stoi(keys[last].substr(1)) + 1) {
            ++last;
        }
        text += (text.empty() ? "" : ", ") + keys[i] + (last > i ? "-" + keys[last] : "");
        i = last + 1;
    }
    return text;
}

std::string unreadableLine(const RadioDiff& diff, const std::string& before,
                           const std::string& after) {
    std::string line;
    for (const auto& [slots, side] :
         {std::pair{&diff.unreadableBefore, &before}, std::pair{&diff.unreadableAfter, &after}}) {
        if (slots->empty()) {
            continue;
        }
        line += line.empty() ? "No channel record in " + *side + ", not compared: "
                             : "; in " + *side + ": ";
        line += slotsText(*slots);
    }
    return line;
}

// Both ends are inclusive, as configurationRegions builds them.
std::string regionText(const ConfigurationRegion& region) {
    return formatAddress(static_cast<std::int64_t>(region.first)) + "-" +
           formatAddress(static_cast<std::int64_t>(region.last));
}

}  // namespace ferrolink::records
