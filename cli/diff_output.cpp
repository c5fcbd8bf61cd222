/*
 * Renders a RadioDiff for the diff command in two forms: plain text lines and one JSON object.
 * Both forms give the field changes, the added and removed channels, the configuration regions and
 * the summary, in the same order. The JSON object also states explicitly what the text leaves out,
 * such as null regions when one side is not an image and the unreadable slots of each side even
 * when there are none. The two helpers above format a single channel for each form.
 */
#include "cli/diff_output.hpp"

#include "model/frequency_text.hpp"

namespace ferrolink::cli {

namespace {

// One line per added or removed channel, giving its slot key, name, the word given, and receive /
// transmit frequency, e.g. "A4 CH A4  added  461.45 / 462.5625 MHz".
std::string presenceLine(const Channel& channel, const char* what) {
    return channel.rcdKey() + " " + channel.name + "  " + what + "  " +
           typedMHzText(channel.rxMHz) + " / " + typedMHzText(channel.txMHz) + " MHz\n";
}

// Frequencies go out as numbers, unlike the formatted text of presenceLine.
nlohmann::json channelJSON(const Channel& channel) {
    return {{"slot", channel.rcdKey()},
            {"name", channel.name},
            {"rx_mhz", channel.rxMHz},
            {"tx_mhz", channel.txMHz}};
}

}  // namespace

std::string diffText(const DiffSides& sides, const records::RadioDiff& diff) {
    std::string text;
    // Present only when the sides came from one write record.
    if (sides.record) {
        text += "Write: " + sides.record->string() + "\n";
    }
    text += "From: " + sides.before.file.string() + "\n";
    text += "To:   " + sides.after.file.string() + "\n";
    // unreadableLine is empty when both sides hold every channel record, and then no line is
    // added.
    if (const std::string unreadable = records::unreadableLine(diff, "From", "To");
        !unreadable.empty()) {
        text += unreadable + "\n";
    }
    for (const records::FieldChange& change : diff.changes) {
        text += change.key + " " + change.name + "  " + change.field + "  " + change.before +
                " \u2192 " + change.after + "\n";
    }
    for (const Channel& channel : diff.added) {
        text += presenceLine(channel, "added");
    }
    for (const Channel& channel : diff.removed) {
        text += presenceLine(channel, "removed");
    }
    for (const records::ConfigurationRegion& region : diff.configuration) {
        // A region of one byte says "1 byte", any other size says "N bytes".
        text += "Configuration " + records::regionText(region) + "  " +
                std::to_string(region.size()) + (region.size() == 1 ? " byte\n" : " bytes\n");
    }
    text += records::summaryLine(diff) + "\n";
    return text;
}

nlohmann::json diffJSON(const DiffSides& sides, const records::RadioDiff& diff) {
    nlohmann::json changes = nlohmann::json::array();
    for (const records::FieldChange& change : diff.changes) {
        changes.push_back({{"slot", change.key},
                           {"name", change.name},
                           {"field", change.field},
                           {"old", change.before},
                           {"new", change.after}});
    }
    nlohmann::json added = nlohmann::json::array();
    for (const Channel& channel : diff.added) {
        added.push_back(channelJSON(channel));
    }
    nlohmann::json removed = nlohmann::json::array();
    for (const Channel& channel : diff.removed) {
        removed.push_back(channelJSON(channel));
    }
    // These stay null unless both sides are images, so a reader can tell "not compared" apart from
    // an empty list.
    nlohmann::json regions = nullptr;
    nlohmann::json moved = nullptr;
    if (diff.bothImages) {
        regions = nlohmann::json::array();
        for (const records::ConfigurationRegion& region : diff.configuration) {
            regions.push_back({{"first", region.first},
                               {"last", region.last},
                               {"range", records::regionText(region)},
                               {"bytes", region.size()}});
        }
        moved = diff.recordsMoved;
    }
    // Always written, even when both lists are empty.
    const nlohmann::json unreadable = {{"from", diff.unreadableBefore},
                                       {"to", diff.unreadableAfter}};
    nlohmann::json object = {
        {"from", sides.before.file.string()}, {"to", sides.after.file.string()},
        {"changes", std::move(changes)},      {"added", std::move(added)},
        {"removed", std::move(removed)},      {"configuration_regions", std::move(regions)},
        {"records_moved", std::move(moved)},  {"channels_differing", diff.channelsDiffering},
        {"identical", diff.identical()},      {"summary", records::summaryLine(diff)},
        {"unreadable_slots", unreadable},
    };
    // Added only for the one-file form, matching the "Write:" header of the text.
    if (sides.record) {
        object["report"] = sides.record->string();
    }
    return object;
}

}  // namespace ferrolink::cli
