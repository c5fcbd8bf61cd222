/*
 * Finds channel records in raw image bytes and builds the checked document from a live image.
 * scanRecords slides over the bytes, testing each candidate head, its slot number and both
 * frequencies. The constructor accepts an image only if it holds the container marker and exactly
 * 32 records.
 */
#include "formats/rcd_document.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_error.hpp"

namespace ferrolink {

namespace {

constexpr std::string_view liveImageURL = "/ZP5Ki-live.norixraw";
constexpr std::size_t recordSpan = 65;
constexpr std::uint32_t lowestHz = 400'000'000;
constexpr std::uint32_t highestHz = 500'000'000;

bool isDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

std::map<std::string, RCDRecord> RCDCodec::scanRecords(const Bytes& image) {
    std::map<std::string, RCDRecord> records;
    const std::size_t n = image.size();
    std::size_t i = 0;
    // Only positions with a full 65-byte span are tried, so each read below stays inside the
    // image.
    while (i + recordSpan <= n) {
        if (image[i] != 'C') {
            // Skip straight to the next candidate; most of an image holds no 'C' at all.
            const void* next = std::memchr(image.data() + i, 'C', n - recordSpan + 1 - i);
            if (next == nullptr) {
                break;
            }
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - image.data());
        }
        // A head is "CH ", then D (digital) or A (analog), one to three digits and a zero byte;
        // slots 1 to 16 under two letters give at most 32 keys.
        if (image[i + 1] != 'H' || image[i + 2] != ' ' ||
            (image[i + 3] != 'D' && image[i + 3] != 'A')) {
            ++i;
            continue;
        }
        std::size_t end = i + 4;
        int slot = 0;
        while (end < i + 7 && isDigit(image[end])) {
            slot = slot * 10 + (image[end] - '0');
            ++end;
        }
        // The 65 bytes from i on are present, so the byte after three digits always is too.
        if (end == i + 4 || slot < 1 || slot > 16 || image[end] != 0) {
            ++i;
            continue;
        }
        const std::uint32_t rxHz = readUInt32LE(image, i + 36);
        const std::uint32_t txHz = readUInt32LE(image, i + 40);
        // Both frequencies must lie within 400 to 500 MHz, or the head is not taken as a record.
        if (rxHz < lowestHz || rxHz > highestHz || txHz < lowestHz || txHz > highestHz) {
            ++i;
            continue;
        }
        const char letter = static_cast<char>(image[i + 3]);
        RCDRecord record;
        record.key = std::string(1, letter) + std::to_string(slot);
        record.nameOffset = static_cast<std::int64_t>(i);
        // The name is the head text itself, such as "CH D7".
        record.name.assign(image.begin() + static_cast<std::ptrdiff_t>(i),
                           image.begin() + static_cast<std::ptrdiff_t>(end));
        record.rxHz = rxHz;
        record.txHz = txHz;
        record.rxTone = readUInt16LE(image, i + 44);
        record.txTone = readUInt16LE(image, i + 46);
        record.mode = letter == 'D' ? ChannelMode::digital : ChannelMode::analog;
        // A later record with the same key replaces the earlier one; the scan resumes 32 bytes on,
        // inside this record's span.
        records.insert_or_assign(record.key, std::move(record));
        i += 32;
    }
    return records;
}

RCDDocument::RCDDocument(Bytes liveImage, RadioModel model) {
    static constexpr std::string_view magic = "RCDB";
    if (liveImage.size() < recordSpan ||
        std::search(liveImage.begin(), liveImage.end(), magic.begin(), magic.end()) ==
            liveImage.end()) {
        throw RCDError::invalidContainer();
    }
    auto found = RCDCodec::scanRecords(liveImage);
    if (found.size() != 32) {
        throw RCDError::missingChannels(static_cast<int>(found.size()));
    }
    // url is the same fixed path for every image.
    url = liveImageURL;
    this->model = model;
    data = std::move(liveImage);
    records = std::move(found);
}

}  // namespace ferrolink
