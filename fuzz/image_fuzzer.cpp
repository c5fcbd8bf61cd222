// libFuzzer target for the record scan, document construction, the channels of a document and the
// record codec. The input is the image.
//
// Every record the scan finds must be one its rule describes: a name "CH ", D or A, one to three
// digits of a slot 1-16 and a zero byte, 65 bytes from its offset inside the image, frequencies
// of 400-500 MHz, tones as stored; and bytes without a 'C' put in front of an image must move its
// records and change nothing else. A document is made only of an image of 65 bytes or more with
// "RCDB" and exactly 32 records, which it keeps as the scan found them; its channels are those
// records in id order. Encoding its own plan back into an accepted image must change nothing but
// the zero padding of its names.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "formats/rcd_error.hpp"
#include "fuzz/fuzz_support.hpp"

using namespace ferrolink;
using fuzz::check;

namespace {

constexpr std::size_t shift = 3;

void checkRecord(const Bytes& image, const std::string& key, const RCDRecord& record) {
    check(record.key == key, "a record is stored under its own key");
    check(
        record.nameOffset >= 0 && static_cast<std::size_t>(record.nameOffset) + 65 <= image.size(),
        "a record has 65 bytes from its offset inside the image");
    const auto offset = static_cast<std::size_t>(record.nameOffset);
    const std::string_view name = record.name;
    const std::size_t digits = name.size() - std::min<std::size_t>(name.size(), 4);
    check(
        name.size() >= 5 && name.substr(0, 3) == "CH " && (name[3] == 'D' || name[3] == 'A') &&
            digits <= 3 &&
            std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }),
        "a record's name is CH, a blank, D or A and one to three digits");
    check(std::equal(name.begin(), name.end(), image.begin() + record.nameOffset) &&
              image[offset + name.size()] == 0,
          "a record's name is the image's bytes up to a zero byte");
    const int slot = std::stoi(std::string(name.substr(4)));
    check(slot >= 1 && slot <= 16 && key == std::string(1, name[3]) + std::to_string(slot),
          "a record's key is its letter and slot 1-16");
    check(record.mode == (name[3] == 'D' ? ChannelMode::digital : ChannelMode::analog),
          "D records are digital, A records analog");
    check(record.rxHz == readUInt32LE(image, offset + 36) &&
              record.txHz == readUInt32LE(image, offset + 40) &&
              record.rxTone == readUInt16LE(image, offset + 44) &&
              record.txTone == readUInt16LE(image, offset + 46),
          "a record's frequencies and tones are the image's");
    check(record.rxHz >= 400'000'000 && record.rxHz <= 500'000'000 && record.txHz >= 400'000'000 &&
              record.txHz <= 500'000'000,
          "a record's frequencies lie within 400-500 MHz");
}

void checkShifted(const Bytes& image, const std::map<std::string, RCDRecord>& records) {
    Bytes shifted(shift, 0x00);
    shifted.insert(shifted.end(), image.begin(), image.end());
    auto moved = RCDCodec::scanRecords(shifted);
    for (auto& [key, record] : moved) {
        record.nameOffset -= shift;
    }
    check(moved == records, "bytes without a 'C' in front of an image only move its records");
}

void checkDocument(const Bytes& image, const std::map<std::string, RCDRecord>& records) {
    static constexpr std::string_view magic = "RCDB";
    const bool acceptable =
        image.size() >= 65 &&
        std::search(image.begin(), image.end(), magic.begin(), magic.end()) != image.end();
    std::optional<RCDDocument> document;
    try {
        document.emplace(image, RadioModel::zp5ki);
    } catch (const RCDError& error) {
        check(error.kind() ==
                  (acceptable ? RCDError::Kind::missingChannels : RCDError::Kind::invalidContainer),
              "a refused image is an invalid container or misses channels");
        check(!acceptable || records.size() != 32, "an image with RCDB and 32 records is accepted");
        return;
    }
    check(acceptable && records.size() == 32,
          "a document is made only of an image with RCDB and 32 records");
    check(document->url == "/ZP5Ki-live.norixraw" && document->model == RadioModel::zp5ki &&
              document->data == image && document->records == records,
          "a document keeps the image, the model and the records the scan found");
    const auto plan = RCDCodec::channels(*document);
    check(plan.size() == 32, "a document gives 32 channels");
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const Channel& channel = plan[i];
        const RCDRecord& record = records.at(slotKey(static_cast<std::int64_t>(i) + 1));
        check(channel.id == static_cast<std::int64_t>(i) + 1 && channel.name == record.name &&
                  std::lround(channel.rxMHz * 1e6) == record.rxHz &&
                  std::lround(channel.txMHz * 1e6) == record.txHz && channel.mode == record.mode &&
                  channel.rxTone == RCDCodec::toneText(record.rxTone) &&
                  channel.txTone == RCDCodec::toneText(record.txTone),
              "the channels are the document's records in id order");
    }

    // Encoding throws nothing here: the plan holds the image's own frequencies.
    const Bytes encoded = RCDCodec::encodeRawRadioImage(image, plan);
    check(encoded.size() == image.size(), "encoding keeps the image's size");
    // Every record is written back with its own name, frequencies and tones: only the zero
    // padding of the 32-byte name fields is written anew. Where the scan found a record inside
    // another's 48 bytes, that padding may well cover the other's fields.
    std::vector<bool> namePadding(image.size(), false);
    for (const auto& [key, record] : records) {
        const auto offset = static_cast<std::size_t>(record.nameOffset);
        std::fill(namePadding.begin() + static_cast<std::ptrdiff_t>(offset + record.name.size()),
                  namePadding.begin() + static_cast<std::ptrdiff_t>(offset + 32), true);
    }
    for (std::size_t i = 0; i < image.size(); ++i) {
        check(encoded[i] == image[i] || (namePadding[i] && encoded[i] == 0),
              "encoding an image's own plan changes nothing but name padding, to zeros");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes image(data, data + size);
    const auto records = RCDCodec::scanRecords(image);
    check(records.size() <= 32, "the scan finds at most 32 records");
    for (const auto& [key, record] : records) {
        checkRecord(image, key, record);
    }
    checkShifted(image, records);
    checkDocument(image, records);
    return 0;
}
