/*
 * Moves channels between the plan and the fixed-layout records of a radio image. Reading turns
 * scanned records into 32 channels, with frequencies in MHz and tones as text. Writing patches
 * names, frequencies and analog tones into a copy of a template image at each record's offset,
 * leaving other bytes untouched. The top four bits of a 16-bit tone code pick CTCSS, DCS or raw.
 * Verification compares an expected plan by id with one read back.
 */
#include "formats/rcd_codec.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "formats/rcd_error.hpp"
#include "model/plain_text.hpp"

namespace ferrolink {

namespace {

// Offsets within a record, counted from its name: the name takes up to 32 bytes, then come receive
// and transmit hertz as 32-bit little-endian values, then the two 16-bit tone codes.
constexpr std::size_t nameWidth = 32;
constexpr std::size_t rxFrequencyField = 36;
constexpr std::size_t txFrequencyField = 40;
constexpr std::size_t rxToneField = 44;
constexpr std::size_t txToneField = 46;
// The low 12 bits hold tenths of a hertz for CTCSS, or the DCS code, which is shown in octal.
constexpr std::uint16_t ctcssKind = 0x5000;
constexpr std::uint16_t dcsKind = 0x9000;

/// An unsigned 16-bit number in `base`, all of `text`, with an optional leading sign as a number
/// parser accepts it ("-0" is zero, any other negative value fails).
std::optional<std::uint16_t> parseUInt16(std::string_view text, int base) {
    bool negative = false;
    // The sign is taken off by hand because from_chars into an unsigned type accepts none; a
    // second sign, as in "+-5", is refused.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size() || value > 0xFFFF) {
        return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void writeTones(Bytes& image, std::size_t offset, const Channel& channel, const RCDRecord& record) {
    writeUInt16LE(image, RCDCodec::toneValue(channel.rxTone, record.rxTone), offset + rxToneField);
    writeUInt16LE(image, RCDCodec::toneValue(channel.txTone, record.txTone), offset + txToneField);
}

}  // namespace

std::string RCDCodec::toneText(std::uint16_t code) {
    char text[24];
    // Example: 0x5293 has kind 0x5000 and value 0x293 = 659, printed as "65.9 Hz".
    const unsigned value = code & 0x0FFFu;
    switch (code & 0xF000u) {
        case ctcssKind: {
            // Not printf: its decimal point follows the user's locale once a toolkit sets it.
            char* end =
                std::to_chars(text, text + sizeof text, value / 10.0, std::chars_format::fixed, 1)
                    .ptr;
            // Copies " Hz" with its terminating zero; the largest CTCSS value, 409.5, leaves ample
            // room in the 24 bytes.
            std::memcpy(end, " Hz", 4);
            break;
        }
        case dcsKind:
            std::snprintf(text, sizeof text, "DCS %03o", value);
            break;
        default:
            std::snprintf(text, sizeof text, "Raw 0x%04X", static_cast<unsigned>(code));
    }
    return text;
}

std::uint16_t RCDCodec::toneValue(std::string_view text, std::uint16_t fallback) {
    // Case and surrounding whitespace are ignored; DCS, hertz and raw readings are tried in that
    // order.
    const std::string s = asciiUppercased(trimmedWhitespace(text));
    if (s.starts_with("DCS")) {
        // Every "DCS" is removed, not only the prefix. The rest is read as octal and must fit in
        // 12 bits: "dcs 023" gives 19, code 0x9013.
        const std::string rest = removingOccurrences(s, "DCS");
        if (const auto code = parseUInt16(trimmedWhitespace(rest), 8); code && *code < 0x1000) {
            return static_cast<std::uint16_t>(dcsKind | *code);
        }
    }
    const std::string hertz = removingOccurrences(s, "HZ");
    // Accepts 60.0 to 260.0 Hz and stores rounded tenths: "67.0 Hz" gives 670, code 0x529E.
    if (const auto v = parseDecimal(trimmedWhitespace(hertz)); v && *v >= 60.0 && *v <= 260.0) {
        return static_cast<std::uint16_t>(ctcssKind | static_cast<unsigned>(std::round(*v * 10)));
    }
    const std::string raw = removingOccurrences(removingOccurrences(s, "RAW"), "0X");
    const std::string_view digits = trimmedWhitespace(raw);
    // Text made only of markers, such as "Raw", keeps fallback, as does any text that is not
    // hexadecimal, such as "None".
    if (digits.empty())
        return fallback;
    return parseUInt16(digits, 16).value_or(fallback);
}

std::uint32_t RCDCodec::frequencyHz(double mhz, const std::string& key) {
    // For example, 446.00625 MHz gives 446,006,250 Hz.
    const double hz = mhz * 1'000'000.0;
    // The bounds hold before rounding, and a non-finite value never reaches an integer.
    if (!std::isfinite(hz) || hz < 400'000'000.0 || hz > 500'000'000.0) {
        throw RCDError::invalidFrequency(key);
    }
    return static_cast<std::uint32_t>(std::round(hz));
}

std::vector<Channel> RCDCodec::channels(const RCDDocument& document) {
    return channels(document.records);
}

// Always 32 channels with ids 1 to 32; records under other keys are ignored. Only the name,
// frequencies, mode and tones come from a record, and other fields keep the values of
// Channel::blank.
std::vector<Channel> RCDCodec::channels(const std::map<std::string, RCDRecord>& records) {
    std::vector<Channel> result;
    result.reserve(32);
    for (std::int64_t id = 1; id <= 32; ++id) {
        const auto found = records.find(slotKey(id));
        if (found == records.end()) {
            result.push_back(Channel::blank(id));
            continue;
        }
        const RCDRecord& record = found->second;
        Channel channel = Channel::blank(id);
        channel.name = record.name;
        channel.rxMHz = record.rxHz / 1'000'000.0;
        channel.txMHz = record.txHz / 1'000'000.0;
        channel.mode = record.mode;
        channel.rxTone = toneText(record.rxTone);
        channel.txTone = toneText(record.txTone);
        result.push_back(std::move(channel));
    }
    return result;
}

Bytes RCDCodec::encodeRawRadioImage(const Bytes& templateImage,
                                    const std::vector<Channel>& channels) {
    // Offsets come from scanning the template bytes themselves, and all 32 records must be found.
    const auto records = scanRecords(templateImage);
    if (records.size() != 32) {
        throw RCDError::missingChannels(static_cast<int>(records.size()));
    }
    Bytes image = templateImage;
    for (const Channel& channel : channels) {
        const std::string key = channel.rcdKey();
        const auto found = records.find(key);
        if (found == records.end())
            continue;
        const RCDRecord& record = found->second;
        const auto offset = static_cast<std::size_t>(record.nameOffset);
        // Both frequencies are checked before this record's bytes change; a throw discards the
        // whole local copy, including channels already written.
        const std::uint32_t rx = frequencyHz(channel.rxMHz, key);
        const std::uint32_t tx = frequencyHz(channel.txMHz, key);
        writeASCII(image, channel.name, nameWidth, offset);
        writeUInt32LE(image, rx, offset + rxFrequencyField);
        writeUInt32LE(image, tx, offset + txFrequencyField);
        // The record's mode, not the plan's, decides: a digital record keeps its tone bytes
        // whatever the plan says.
        if (record.mode == ChannelMode::analog)
            writeTones(image, offset, channel, record);
    }
    return image;
}

std::vector<std::string> RCDCodec::physicalChannelLayout(const Bytes& image) {
    const auto records = scanRecords(image);
    if (records.size() != 32) {
        throw RCDError::missingChannels(static_cast<int>(records.size()));
    }
    return physicalChannelLayout(records);
}

std::vector<std::string> RCDCodec::physicalChannelLayout(
    const std::map<std::string, RCDRecord>& records) {
    std::vector<const RCDRecord*> ordered;
    ordered.reserve(records.size());
    for (const auto& [key, record] : records)
        ordered.push_back(&record);
    // The map orders keys as text ("A10" before "A2"), so the pointers are sorted by offset to get
    // the physical order.
    std::sort(ordered.begin(), ordered.end(),
              [](const RCDRecord* a, const RCDRecord* b) { return a->nameOffset < b->nameOffset; });
    std::vector<std::string> keys;
    keys.reserve(ordered.size());
    for (const RCDRecord* record : ordered)
        keys.push_back(record->key);
    return keys;
}

std::vector<std::string> RCDCodec::channelVerificationIssues(const std::vector<Channel>& expected,
                                                             const std::vector<Channel>& actual) {
    std::unordered_map<std::int64_t, const Channel*> byId;
    // Channels are matched by id, not position; if actual repeats an id, emplace keeps the first.
    for (const Channel& channel : actual)
        byId.emplace(channel.id, &channel);
    // A frequency that is not a number never counts as matching.
    const auto sameFrequency = [](double a, double b) { return std::abs(a - b) <= 0.000001; };
    std::vector<std::string> issues;
    for (const Channel& e : expected) {
        const std::string key = e.rcdKey();
        const auto found = byId.find(e.id);
        if (found == byId.end()) {
            issues.push_back(key + ": missing after write");
            continue;
        }
        const Channel& a = *found->second;
        std::vector<std::string_view> words;
        if (!sameFrequency(e.rxMHz, a.rxMHz) || !sameFrequency(e.txMHz, a.txMHz)) {
            words.push_back("frequency");
        }
        if (e.name != a.name)
            words.push_back("name");
        if (e.mode == ChannelMode::analog && (e.rxTone != a.rxTone || e.txTone != a.txTone)) {
            words.push_back("tone/signaling");
        }
        if (words.empty())
            continue;
        // One text per differing channel: its key, a colon, then the differing aspects joined by
        // commas, as in "<key>: frequency, name".
        std::string issue = key + ": ";
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0)
                issue += ", ";
            issue += words[i];
        }
        issues.push_back(std::move(issue));
    }
    return issues;
}

}  // namespace ferrolink
