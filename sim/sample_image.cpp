/*
 * Builds a deterministic sample radio memory image. It holds a filler pattern, a header with
 * format word, magic and date, the channel-announce bytes, and 32 channel records placed at fixed
 * table slots in an order the options choose. Every random value comes from the local SplitMix
 * generator, seeded from options.seed mixed with a constant for each purpose, so equal options
 * give equal bytes on every platform. Filler never holds 'C', so a scan for record names finds
 * only the written records.
 */
#include "sim/sample_image.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"

namespace ferrolink::sim {

namespace {

/// SplitMix64: small, fast and the same on every machine.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A value in [0, bound), by multiply-shift so no platform distribution is involved.
    std::uint32_t below(std::uint32_t bound) {
        // The top 32 bits are scaled by bound and shifted back: a top half of 0x80000000 with
        // bound 6 gives 3.
        return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32);
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 56); }

private:
    std::uint64_t state_;
};

/// The record scan looks for "CH " + D or A; filler never holds a 'C', so it cannot start one.
std::uint8_t fillerByte(std::uint8_t value) {
    return value == 'C' ? 'B' : value;
}

constexpr std::array<std::uint16_t, 38> ctcssTenths{
    670,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035,
    1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1622,
    1679, 1738, 1799, 1862, 1928, 2035, 2107, 2181, 2257, 2336, 2418, 2503};

/// DCS code numbers as written (octal digits), stored as their octal value.
constexpr std::array<std::uint16_t, 24> dcsCodes{023, 025, 026, 031, 032, 043, 047, 051,
                                                 054, 065, 071, 072, 114, 115, 116, 125,
                                                 131, 132, 134, 143, 152, 155, 156, 162};

std::uint16_t toneCode(Generator& generator) {
    // One draw in three gives a DCS code flagged 0x9000, and the rest give a CTCSS entry flagged
    // 0x5000.
    if (generator.below(3) == 0) {
        return static_cast<std::uint16_t>(0x9000 | dcsCodes[generator.below(dcsCodes.size())]);
    }
    return static_cast<std::uint16_t>(0x5000 | ctcssTenths[generator.below(ctcssTenths.size())]);
}

void fill(Bytes& image, const SampleImageOptions& options) {
    // The constant separates the filler stream from the record and order streams drawn from the
    // same seed.
    Generator generator(options.seed ^ 0x46494C4C45520000ull);
    switch (options.filler) {
        case FillerVariant::erased:
            // The image arrives filled with 0xFF, so erased filler changes nothing.
            return;
        case FillerVariant::noise:
            for (auto& byte : image) {
                byte = fillerByte(generator.byte());
            }
            return;
        case FillerVariant::structured:
            break;
    }
    constexpr std::size_t page = 256;
    for (std::size_t start = 0; start < image.size(); start += page) {
        const std::size_t end = std::min(start + page, image.size());
        // There are six kinds for each 256-byte page, and kinds 4 and 5 both fall to the default,
        // so packed values take two of the six.
        const std::uint32_t kind = generator.below(6);
        const std::uint8_t base = generator.byte();
        std::array<std::uint8_t, 16> pattern{};
        for (auto& byte : pattern) {
            byte = generator.byte();
        }
        for (std::size_t i = start; i < end; ++i) {
            std::uint8_t value = 0xFF;
            switch (kind) {
                case 0:  // erased
                    break;
                case 1:  // cleared
                    value = 0x00;
                    break;
                case 2:  // counter table
                    // The counter wraps: base 0xF0 at byte 0x20 of the page gives 0x10.
                    value = static_cast<std::uint8_t>(base + (i - start));
                    break;
                case 3:  // repeated 16-byte settings entry
                    value = pattern[(i - start) % pattern.size()];
                    break;
                default:  // packed values
                    value = generator.byte();
                    break;
            }
            image[i] = fillerByte(value);
        }
    }
}

void writeRecord(Bytes& image, std::size_t offset, const std::string& key, std::uint64_t seed) {
    const bool digital = key.front() == 'D';
    // Digital keys take slots 1-16 and analog keys 17-32, so A3 gives 19. A record's bytes depend
    // on the seed and the key, not on its position, so reordering moves records without changing
    // them.
    const std::uint64_t slot = (digital ? 0u : 16u) + std::stoul(key.substr(1));
    Generator generator(seed * 0x100000001B3ull + slot);

    // The name takes the first 32 bytes of the record, and bytes 32-35 get filler.
    writeASCII(image, "CH " + key, 32, offset);
    for (std::size_t i = 32; i < 36; ++i) {
        image[offset + i] = fillerByte(generator.byte());
    }
    // 12.5 kHz raster: digital slots in 440-450 MHz, analog slots in 460-470 MHz.
    const std::uint32_t rx =
        (digital ? 440'000'000u : 460'000'000u) + generator.below(800) * 12'500u;
    // Receive is the base plus up to 799 steps of 12.5 kHz, so step 4 gives 440.05 MHz for a
    // digital slot. Transmit equals it or sits 5 MHz above, one draw in two each.
    const std::uint32_t tx = generator.below(2) == 0 ? rx : rx + 5'000'000u;
    writeUInt32LE(image, rx, offset + 36);
    writeUInt32LE(image, tx, offset + 40);
    const std::uint16_t rxTone = toneCode(generator);
    // One draw in four gives a separately drawn transmit tone, which may still equal the receive
    // tone.
    const std::uint16_t txTone = generator.below(4) == 0 ? toneCode(generator) : rxTone;
    writeUInt16LE(image, rxTone, offset + 44);
    writeUInt16LE(image, txTone, offset + 46);
}

void checkOrder(const std::vector<std::string>& order) {
    const auto keys = defaultRecordOrder();
    std::set<std::string> wanted(keys.begin(), keys.end());
    std::set<std::string> given(order.begin(), order.end());
    // Size and set equality together require each key exactly once: a duplicate D1 with D2 missing
    // changes the set.
    if (order.size() != keys.size() || given != wanted) {
        throw std::invalid_argument("a record order must name each of D1-D16 and A1-A16 once");
    }
}

}  // namespace

std::vector<std::string> defaultRecordOrder() {
    std::vector<std::string> keys;
    for (char letter : {'D', 'A'}) {
        for (int number = 1; number <= 16; ++number) {
            keys.push_back(letter + std::to_string(number));
        }
    }
    return keys;
}

std::vector<std::string> shuffledRecordOrder(std::uint64_t seed) {
    auto keys = defaultRecordOrder();
    Generator generator(seed ^ 0x4F52444552000000ull);
    // A Fisher-Yates shuffle from the last index down, each swap partner drawn from [0, i].
    for (std::size_t i = keys.size() - 1; i > 0; --i) {
        std::swap(keys[i], keys[generator.below(static_cast<std::uint32_t>(i + 1))]);
    }
    return keys;
}

const std::vector<std::size_t>& sampleRecordPositions() {
    // Two channel tables of 16 entries of 64 bytes: one at 8192 (first readable range of a
    // ZP5Ki), one at 99200 (its third readable range).
    static const std::vector<std::size_t> positions = [] {
        std::vector<std::size_t> result;
        for (std::size_t table : {std::size_t{8192}, std::size_t{99200}}) {
            for (std::size_t entry = 0; entry < 16; ++entry) {
                // Entries are 64 bytes apart: 8192, 8256, and so on up to 9152 in the first table.
                result.push_back(table + entry * 64);
            }
        }
        return result;
    }();
    return positions;
}

std::map<std::string, std::size_t> sampleRecordOffsets(const SampleImageOptions& options) {
    checkOrder(options.recordOrder);
    std::map<std::string, std::size_t> offsets;
    for (std::size_t position = 0; position < options.recordOrder.size(); ++position) {
        // Position i of the order takes slot i, so the 17th key lands at 99200.
        offsets[options.recordOrder[position]] = sampleRecordPositions()[position];
    }
    return offsets;
}

Bytes makeSampleImage(const SampleImageOptions& options) {
    const auto offsets = sampleRecordOffsets(options);
    Bytes image(radioImageSize, 0xFF);
    fill(image, options);

    // Header: format word, magic, then a block of device settings.
    image[0] = 0x01;
    image[1] = 0x00;
    image[2] = 'R';
    image[3] = 'C';
    image[4] = 'D';
    image[5] = 'B';
    // The year goes little-endian at 148, then month, day, hour and minute in bytes 150-153.
    writeUInt16LE(image, options.year, 148);
    image[150] = options.month;
    image[151] = options.day;
    image[152] = options.hour;
    image[153] = options.minute;

    const auto& announce =
        options.channelAnnounceOn ? RCDCodec::channelAnnounceOn : RCDCodec::channelAnnounceOff;
    std::copy(announce.begin(), announce.end(), image.begin() + RCDCodec::channelAnnounceOffset);

    // Records go in last so that they overwrite the filler at their slots.
    for (const auto& [key, offset] : offsets) {
        writeRecord(image, offset, key, options.seed);
    }
    return image;
}

}  // namespace ferrolink::sim
