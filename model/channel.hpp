#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolink {

enum class ChannelMode { analog, digital };
enum class PowerLevel { low, high };

/// What a write does to the radio's Channel Announce setting.
enum class ChannelAnnounceMode { preserve, on, off };

std::string_view rawValue(ChannelMode mode);
std::string_view rawValue(PowerLevel power);
std::optional<ChannelMode> channelModeFromRaw(std::string_view text);
std::optional<PowerLevel> powerLevelFromRaw(std::string_view text);

/// One channel of the 32-channel plan. Ids 1-16 are the digital slots D1-D16, ids 17-32 the
/// analog slots A1-A16.
struct Channel {
    std::int64_t id = 0;
    std::string name;
    double rxMHz = 0;
    double txMHz = 0;
    ChannelMode mode = ChannelMode::digital;
    std::string rxTone;
    std::string txTone;
    std::int64_t colorCode = 1;
    std::int64_t timeSlot = 1;
    std::string contact;
    PowerLevel power = PowerLevel::high;
    bool scan = true;

    /// The blank channel of a slot: "CH D1" ... "CH A16", 0 MHz, no tones.
    static Channel blank(std::int64_t id);

    /// "D1"-"D16" for ids up to 16, "A1"-"A16" above.
    std::string rcdKey() const;

    bool operator==(const Channel&) const = default;
};

/// The slot key of an id: "D" + id for ids up to 16, otherwise "A" + (id - 16).
std::string slotKey(std::int64_t id);

}  // namespace ferrolink

template <>
struct std::hash<ferrolink::Channel> {
    std::size_t operator()(const ferrolink::Channel& channel) const noexcept;
};
