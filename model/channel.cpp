/*
 * Converts channel enums to and from their stored text, maps slot ids to D/A keys, builds a slot's
 * blank channel and hashes a channel over all twelve fields its defaulted equality compares, so
 * equal channels hash alike.
 */
#include "model/channel.hpp"

#include <functional>

namespace ferrolink {

std::string_view rawValue(ChannelMode mode) {
    return mode == ChannelMode::analog ? "Analog" : "Digital";
}

std::string_view rawValue(PowerLevel power) {
    return power == PowerLevel::low ? "Low" : "High";
}

// Matching is exact and case-sensitive: "analog" or " Analog" gives nothing.
std::optional<ChannelMode> channelModeFromRaw(std::string_view text) {
    if (text == "Analog")
        return ChannelMode::analog;
    if (text == "Digital")
        return ChannelMode::digital;
    return std::nullopt;
}

std::optional<PowerLevel> powerLevelFromRaw(std::string_view text) {
    if (text == "Low")
        return PowerLevel::low;
    if (text == "High")
        return PowerLevel::high;
    return std::nullopt;
}

// Ids 17 and up take "A", so 17 gives "A1" and 32 gives "A16"; ids of 0 or below still take "D",
// so 0 gives "D0".
std::string slotKey(std::int64_t id) {
    return id <= 16 ? "D" + std::to_string(id) : "A" + std::to_string(id - 16);
}

std::string Channel::rcdKey() const {
    return slotKey(id);
}

Channel Channel::blank(std::int64_t id) {
    Channel channel;
    channel.id = id;
    channel.name = "CH " + slotKey(id);
    // The mode follows the slot, so blank(20) is the analog channel "CH A4".
    channel.mode = id <= 16 ? ChannelMode::digital : ChannelMode::analog;
    channel.rxTone = "None";
    channel.txTone = "None";
    channel.contact = "Preserved";
    return channel;
}

}  // namespace ferrolink

std::size_t std::hash<ferrolink::Channel>::operator()(const ferrolink::Channel& c) const noexcept {
    std::size_t seed = 0;
    auto combine = [&seed](std::size_t value) {
        // Each value is mixed with shifts of the seed so far, so the result depends on the order
        // the fields are combined in.
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    // +0.0 folds -0.0 into 0.0 so that equal frequencies hash alike.
    combine(std::hash<std::int64_t>{}(c.id));
    combine(std::hash<std::string>{}(c.name));
    combine(std::hash<double>{}(c.rxMHz + 0.0));
    combine(std::hash<double>{}(c.txMHz + 0.0));
    combine(static_cast<std::size_t>(c.mode));
    combine(std::hash<std::string>{}(c.rxTone));
    combine(std::hash<std::string>{}(c.txTone));
    combine(std::hash<std::int64_t>{}(c.colorCode));
    combine(std::hash<std::int64_t>{}(c.timeSlot));
    combine(std::hash<std::string>{}(c.contact));
    combine(static_cast<std::size_t>(c.power));
    combine(std::hash<bool>{}(c.scan));
    return seed;
}
