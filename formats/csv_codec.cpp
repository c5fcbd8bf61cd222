/*
 * Converts a channel list to and from CSV text. Encoding writes the header and one twelve-field
 * line per channel. Names and contacts are always quoted, tones only when needed, and frequencies
 * use a locale-independent fixed format. Decoding splits the text into non-empty lines on several
 * line-break forms and checks the header only for valid UTF-8. It turns each later line into a
 * Channel through parseRow and the model's parsers, rejects a repeated id with both row numbers,
 * and hands the list to normalized.
 */
#include "formats/csv_codec.hpp"

#include <charconv>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "formats/csv_error.hpp"
#include "model/plain_text.hpp"
#include "model/plan_normalization.hpp"

namespace ferrolink {

namespace {

// Every quote inside is doubled, so a"b goes out as "a""b", which parseRow reads back as a"b.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

/// Tone texts go out as they are; one that would split or shift the row is quoted so that it
/// reads back whole.
void appendTone(std::string& out, std::string_view tone) {
    if (tone.find_first_of(",\"") == std::string_view::npos) {
        out += tone;
    } else {
        appendQuoted(out, tone);
    }
}

/// Five decimals, always with a point: the C library's printf would follow the user's locale once
/// a window toolkit has set it, and write "464,50000" into the CSV.
void appendMHz(std::string& out, double mhz) {
    char text[400];  // the largest double needs 316 characters
    // Fixed format with precision 5 turns 464.5 into 464.50000; the result's ptr marks the end,
    // since to_chars writes no terminator.
    const auto result = std::to_chars(text, text + sizeof text, mhz, std::chars_format::fixed, 5);
    out.append(text, result.ptr);
}

/// Length of the line break starting at `at`, or 0: LF, VT, FF, CR, CR LF, NEL, LS and PS.
std::size_t lineBreakLength(std::string_view text, std::size_t at) {
    // Callers pass an index below text.size(); the multibyte checks test the length before reading
    // the bytes after it.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char c = byte(0);
    // CR LF counts as one break of length 2, so Windows line ends do not produce an extra line.
    if (c == '\r')
        return at + 1 < text.size() && byte(1) == '\n' ? 2 : 1;
    // LF, VT and FF are the consecutive codes 0x0A to 0x0C.
    if (c >= '\n' && c <= '\f')
        return 1;
    if (c == 0xC2 && at + 1 < text.size() && byte(1) == 0x85)
        return 2;
    if (c == 0xE2 && at + 2 < text.size() && byte(1) == 0x80 &&
        (byte(2) == 0xA8 || byte(2) == 0xA9)) {
        return 3;
    }
    return 0;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t breakLength = lineBreakLength(text, at);
        if (breakLength == 0) {
            ++at;
            continue;
        }
        // A break at the start or right after another break leaves an empty span, which is
        // dropped, so row numbers in errors count only non-empty lines.
        if (at > start)
            lines.push_back(text.substr(start, at - start));
        at += breakLength;
        start = at;
    }
    // The last line need not end with a break.
    if (at > start)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

std::optional<Channel> channelOfRow(std::string_view line) {
    if (!isValidUTF8(line))
        return std::nullopt;
    const std::vector<std::string> fields = CSVCodec::parseRow(line);
    // Fields past the twelfth are ignored; fewer than twelve make the row malformed.
    if (fields.size() < 12)
        return std::nullopt;
    const auto id = parseInteger(fields[0]);
    const auto rx = parseDecimal(fields[2]);
    const auto tx = parseDecimal(fields[3]);
    const auto mode = channelModeFromRaw(fields[4]);
    const auto colorCode = parseInteger(fields[7]);
    const auto timeSlot = parseInteger(fields[8]);
    const auto power = powerLevelFromRaw(fields[10]);
    // Any field that fails to parse rejects the whole row, giving std::nullopt rather than a
    // partial channel.
    if (!id || !rx || !tx || !mode || !colorCode || !timeSlot || !power)
        return std::nullopt;
    Channel channel;
    channel.id = *id;
    channel.name = fields[1];
    channel.rxMHz = *rx;
    channel.txMHz = *tx;
    channel.mode = *mode;
    channel.rxTone = fields[5];
    channel.txTone = fields[6];
    channel.colorCode = *colorCode;
    channel.timeSlot = *timeSlot;
    channel.contact = fields[9];
    channel.power = *power;
    // Scan is true only for "true" in any ASCII case; any other text, empty included, reads as
    // false.
    channel.scan = asciiUppercased(fields[11]) == "TRUE";
    return channel;
}

}  // namespace

std::string CSVCodec::encode(const std::vector<Channel>& channels) {
    std::string out;
    // A size estimate only; the string grows past it as needed.
    out.reserve(64 + channels.size() * 96);
    out += header;
    out += '\n';
    for (const Channel& channel : channels) {
        out += std::to_string(channel.id);
        out += ',';
        appendQuoted(out, channel.name);
        out += ',';
        appendMHz(out, channel.rxMHz);
        out += ',';
        appendMHz(out, channel.txMHz);
        out += ',';
        out += rawValue(channel.mode);
        out += ',';
        appendTone(out, channel.rxTone);
        out += ',';
        appendTone(out, channel.txTone);
        out += ',';
        out += std::to_string(channel.colorCode);
        out += ',';
        out += std::to_string(channel.timeSlot);
        out += ',';
        appendQuoted(out, channel.contact);
        out += ',';
        out += rawValue(channel.power);
        out += ',';
        out += channel.scan ? "true" : "false";
        out += '\n';
    }
    return out;
}

std::vector<std::string> CSVCodec::parseRow(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A quote toggles quoted mode wherever it appears, not only at a field's start, so a"b,c"d
        // is one field ab,cd. Inside quotes, a doubled quote yields one quote.
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The field after the last comma is always pushed, so an empty line gives one empty field and
    // a trailing comma gives an empty last field.
    fields.push_back(std::move(field));
    return fields;
}

std::vector<Channel> CSVCodec::decode(std::string_view text) {
    const std::vector<std::string_view> lines = nonEmptyLines(text);
    std::vector<Channel> channels;
    // Each channel id with the row that gave it.
    std::unordered_map<std::int64_t, std::size_t> rowOfId;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t row = index + 1;
        // The header is only checked for valid UTF-8; its field names are not compared with
        // header.
        if (row == 1) {
            if (!isValidUTF8(lines[index]))
                throw CSVError::malformed(row);
            continue;
        }
        std::optional<Channel> channel = channelOfRow(lines[index]);
        if (!channel)
            throw CSVError::malformed(row);
        // emplace keeps the first row seen for an id, so on a repeat first->second is that earlier
        // row for the message.
        if (const auto [first, added] = rowOfId.emplace(channel->id, row); !added)
            throw CSVError::repeatedChannel(row, channel->id, first->second);
        channels.push_back(std::move(*channel));
    }
    return normalized(channels);
}

}  // namespace ferrolink
