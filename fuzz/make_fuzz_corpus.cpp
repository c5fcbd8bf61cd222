// Writes the seed corpus of every fuzz target, fuzz/corpus/<target>/<seed>, from frames, images
// and plan files the project builds itself. The same files come out on every run:
//   build-fuzz/bin/make_fuzz_corpus fuzz/corpus
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv_codec.hpp"
#include "formats/radio_image.hpp"
#include "formats/rcd_document.hpp"
#include "fuzz/fuzz_support.hpp"
#include "link/frames.hpp"
#include "model/company_standard.hpp"
#include "sim/radio_frames.hpp"
#include "sim/sample_image.hpp"
#include "sim/virtual_clock.hpp"
#include "tools/raw_deflate.hpp"

using namespace ferrolink;
namespace RadioFrames = ferrolink::sim::RadioFrames;
namespace StreamScript = ferrolink::fuzz::StreamScript;
using ferrolink::tools::deflateRaw;

namespace {

// Writes each seed to root/target/seed. A folder that already exists is reused, and an existing
// seed file is overwritten, so running again replaces the corpus in place.
class Corpus {
public:
    // The root is taken as given. A relative root resolves against the working directory.
    explicit Corpus(std::filesystem::path root) : root_(std::move(root)) {}

    // Writes the raw bytes of one seed.
    void write(const std::string& target, const std::string& seed, const Bytes& bytes) const {
        const auto folder = root_ / target;
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / seed, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // If the file could not be opened, the stream is already failed, so flush() tests false
        // and this one check covers both a failed open and a failed write. A failure in
        // create_directories throws its own filesystem_error instead.
        if (!file.flush()) {
            throw std::runtime_error("cannot write " + (folder / seed).string());
        }
    }
    // Copies the text's chars one-to-one into bytes, with no encoding applied, so UTF-8 in a
    // literal reaches the file unchanged.
    void write(const std::string& target, const std::string& seed, std::string_view text) const {
        write(target, seed, Bytes(text.begin(), text.end()));
    }

private:
    std::filesystem::path root_;
};

// The caller must keep from + count within bytes; no bounds are checked. For example, slice(block,
// 107, block.size() - 107) is the tail from byte 107 to the end.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

/// A script for the frame stream fuzzer.
class StreamSeed {
public:
    /// `bytes` (at most 255) arrive `quarterMilliseconds` x 0.25 ms after the previous ones.
    StreamSeed& arrive(std::uint8_t quarterMilliseconds, const Bytes& bytes) {
        // An arrive step is the op byte, the delay and the count, then the bytes. The fuzzer adds
        // each delay to the previous arrival time and schedules every arrival before any call
        // runs. So where an arrive stands among calls does not change when its bytes come; only
        // the running sum of delays does.
        script_.insert(script_.end(), {StreamScript::arrive, quarterMilliseconds,
                                       static_cast<std::uint8_t>(bytes.size())});
        script_.insert(script_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The fuzzer takes this byte minus 8 as the timeout in ms, so 8 is added here. Because the
    // byte is eight bits, only -8 to 247 ms encode one-to-one; call(0) becomes byte 8, a zero
    // timeout.
    StreamSeed& call(int milliseconds) {
        script_.insert(script_.end(),
                       {StreamScript::call, static_cast<std::uint8_t>(milliseconds + 8)});
        return *this;
    }
    // The fuzzer picks its read error as the table entry at error % 4, so 0 gives EIO and 1 gives
    // ENXIO. The timeout is encoded as in call().
    StreamSeed& failingCall(std::uint8_t error, int milliseconds) {
        script_.insert(script_.end(), {StreamScript::failingCall, error,
                                       static_cast<std::uint8_t>(milliseconds + 8)});
        return *this;
    }
    /// `frame` written while the port answers with `results` (codes of the fuzzer's table).
    StreamSeed& write(const Bytes& frame, const Bytes& results) {
        // The layout is op, frame size, result count, results, then the frame. The fuzzer reads
        // the result count as byte % 5, so at most four results keep their meaning. Each result
        // code means code % 4: 0 is EAGAIN, 1 is EINTR, 2 is a short write of code >> 2 bytes, and
        // 3 is EIO.
        script_.insert(script_.end(), {StreamScript::write, static_cast<std::uint8_t>(frame.size()),
                                       static_cast<std::uint8_t>(results.size())});
        script_.insert(script_.end(), results.begin(), results.end());
        script_.insert(script_.end(), frame.begin(), frame.end());
        return *this;
    }
    const Bytes& bytes() const { return script_; }

private:
    Bytes script_;
};

// Byte i is first + 7·i, wrapped to eight bits, so first = 0x7E gives 0x7E, 0x85, 0x8C and so on.
// Nothing random is used, so every run writes the same seeds.
Bytes payloadOf(std::size_t size, std::uint8_t first) {
    Bytes payload(size);
    for (std::size_t i = 0; i < size; ++i) {
        payload[i] = static_cast<std::uint8_t>(first + i * 7);
    }
    return payload;
}

void writeStreamSeeds(const Corpus& corpus) {
    using namespace NorixSerialReader;
    const std::string target = "nrnp_stream_fuzzer";
    const Bytes identity = RadioFrames::identityFrame(RadioModel::zp5k, "5K2604117");
    const Bytes block = RadioFrames::readReply(0x1F40, payloadOf(200, 0x7E));
    // Flipping one bit of byte 40 leaves the length byte at index 9 intact but changes the
    // ones'-complement sum. The frame search therefore steps over the whole frame and drops it.
    Bytes corrupt = block;
    corrupt[40] ^= 0x01;

    // The reply arrives 2 ms (8 × 0.25 ms) after time zero. The write has no scripted results.
    corpus.write(target, "connect",
                 StreamSeed().write(connect(), {}).arrive(8, connectReply()).call(250).bytes());
    // Results 0x00 and 0x09 make the memory read meet EAGAIN and then EINTR (9 % 4 = 1). The block
    // is due 10 ms after the identity frame.
    corpus.write(target, "identity-then-block",
                 StreamSeed()
                     .write(identityRequest(4), {})
                     .arrive(20, identity)
                     .call(250)
                     .write(memoryRead(0x1F40, 200), {0x00, 0x09})
                     .arrive(40, block)
                     .call(250)
                     .bytes());
    // The first piece is 7 bytes, which stops before the length byte at index 9, so the search
    // cannot yet size the frame. The three slices, 0 to 7, 7 to 107 and 107 to the end, make up
    // the whole block, with the tail due 15 ms after the second piece.
    corpus.write(target, "block-in-pieces",
                 StreamSeed()
                     .arrive(4, slice(block, 0, 7))
                     .arrive(4, slice(block, 7, 100))
                     .call(5)
                     .arrive(60, slice(block, 107, block.size() - 107))
                     .call(1)
                     .call(30)
                     .bytes());
    // The rest comes faster than the wire carries it, before the deadline of the paced wait.
    corpus.write(target, "rest-before-the-deadline",
                 StreamSeed()
                     .arrive(0, slice(block, 0, 12))
                     .arrive(4, slice(block, 12, block.size() - 12))
                     .call(3)
                     .bytes());
    // Stray bytes with 0x7E markers come before the corrupt frame, so the search has to test and
    // reject false starts. call(0) tests the zero-timeout path, which the fuzzer requires to
    // return at once without reading.
    corpus.write(target, "garbage-and-corrupt-frame",
                 StreamSeed()
                     .arrive(0, {0x00, 0x7E, 0x05, 0x41, 0x7E})
                     .arrive(2, corrupt)
                     .arrive(2, RadioFrames::writeAcknowledgement(0x2B6, 200))
                     .call(0)
                     .call(100)
                     .call(100)
                     .bytes());
    // Only the first 20 identity bytes are due by the failing calls, which use EIO and then ENXIO.
    // The remaining bytes arrive at the same moment, with delay 0, for the last call.
    corpus.write(target, "read-error",
                 StreamSeed()
                     .arrive(0, connectReply())
                     .arrive(200, slice(identity, 0, 20))
                     .call(10)
                     .failingCall(0, 10)
                     .failingCall(1, 10)
                     .arrive(0, slice(identity, 20, identity.size() - 20))
                     .call(100)
                     .bytes());
    // 0x82 is 130, and 130 % 4 = 2, so the third result is a short write of 130 >> 2 = 32 bytes
    // after EAGAIN and EINTR. The closing request meets only code 0x03, EIO.
    corpus.write(target, "stalled-write",
                 StreamSeed()
                     .write(memoryWrite(0x2B6, payloadOf(200, 0x10)), {0x00, 0x01, 0x82})
                     .arrive(4, RadioFrames::writeAcknowledgement(0x2B6, 200))
                     .call(250)
                     .write(closingRequest(), {0x03})
                     .bytes());
}

// Eight header bytes come before the frame: flags, 0x01, a little-endian 32-bit address and a
// little-endian 16-bit length.
Bytes replySeed(std::uint8_t flags, std::uint32_t address, std::uint16_t length,
                const Bytes& frame) {
    Bytes seed{flags, 0x01};
    appendUInt32LE(seed, address);
    appendUInt16LE(seed, length);
    seed.insert(seed.end(), frame.begin(), frame.end());
    return seed;
}

void writeReplySeeds(const Corpus& corpus) {
    const std::string target = "replies_fuzzer";
    corpus.write(target, "read-reply",
                 replySeed(0x01, 0, 0, RadioFrames::readReply(0x1F40, payloadOf(200, 0x00))));
    corpus.write(
        target, "short-read-reply",
        replySeed(0x01 | (29 << 2), 0, 0, RadioFrames::readReply(0x1FC58, payloadOf(17, 0xF0))));
    corpus.write(target, "write-acknowledgement",
                 replySeed(0x03 | (21 << 2), 0, 0, RadioFrames::writeAcknowledgement(0x2B6, 200)));
    // The header names block 0x2B6 of 200 bytes, while the frame acknowledges 0x37E. That is 0x2B6
    // + 200, the next block.
    corpus.write(
        target, "acknowledgement-for-another-block",
        replySeed(0x00 | (22 << 2), 0x2B6, 200, RadioFrames::writeAcknowledgement(0x37E, 200)));
    corpus.write(target, "identity-reply",
                 replySeed(0x00, 0, 0, RadioFrames::identityFrame(RadioModel::zp5ki, "KI2609358")));
    corpus.write(target, "connect-reply", replySeed(0x00, 0, 0, NorixSerialReader::connectReply()));
}

// Frames are built either from a model and serial or from a list of raw pieces in ASCII, UTF-16 or
// plain bytes. The odd-pieces list includes a piece that is not plain ASCII.
void writeIdentitySeeds(const Corpus& corpus) {
    using RadioFrames::ascii;
    using RadioFrames::utf16;
    const std::string target = "identity_fuzzer";
    corpus.write(target, "zp5k", RadioFrames::identityFrame(RadioModel::zp5k, "5K2604117"));
    corpus.write(target, "zp5ki", RadioFrames::identityFrame(RadioModel::zp5ki, "KI2609358"));
    corpus.write(
        target, "ki-by-firmware-name",
        RadioFrames::identityFrame({ascii("N0200i"), ascii("V3.02.11"), ascii("A1.2-3_b")}));
    corpus.write(target, "both-names",
                 RadioFrames::identityFrame({ascii("ZP5K"), utf16("ZP5Ki"), ascii("UHF1-400")}));
    corpus.write(target, "odd-pieces",
                 RadioFrames::identityFrame({ascii("AB CD"),
                                             ascii("ABCD"),
                                             {0xC3, 0xA9, 0x41, 0x42, 0x43},
                                             ascii("ZP5Ki"),
                                             ascii("V2.14.07")}));
}

/// A small image made of a sample image: its first 160 bytes, its 32 records at their 64-byte
/// spacing in the order they lie in it, and 64 erased bytes, so the last record is found too.
Bytes compactImage(const sim::SampleImageOptions& options) {
    const Bytes image = sim::makeSampleImage(options);
    // The records go at 160 + k × 64, so the image is 160 + 32 × 64 + 64 = 2272 bytes long.
    Bytes compact = slice(image, 0, 160);
    for (const std::size_t position : sim::sampleRecordPositions()) {
        const Bytes record = slice(image, position, 64);
        compact.insert(compact.end(), record.begin(), record.end());
    }
    compact.insert(compact.end(), 64, 0xFF);
    return compact;
}

void writeImageSeeds(const Corpus& corpus) {
    const std::string target = "image_fuzzer";
    corpus.write(target, "compact", compactImage({}));
    // Shuffling with seed 7 changes the order in which records lie in the image, which
    // compactImage keeps.
    sim::SampleImageOptions shuffled;
    shuffled.seed = 7;
    shuffled.recordOrder = sim::shuffledRecordOrder(7);
    shuffled.channelAnnounceOn = true;
    corpus.write(target, "compact-shuffled", compactImage(shuffled));
    Bytes renamed = compactImage({});
    // 160 + 5 × 64 = 480 is the start of the sixth record in the compact image.
    writeASCII(renamed, "Dispatch", 32, 160 + 5 * 64);
    corpus.write(target, "one-name-changed", renamed);
    // D2 moved to 32 bytes after D1, so its name lies in D1's frequency fields; those are set to
    // values the scan accepts.
    Bytes overlapping = compactImage({});
    // The 48 bytes copied from 224 land on 192 to 239, the second half of D1. Bytes 199 and 203
    // lie 7 and 11 bytes into the moved record.
    const Bytes secondRecord = slice(overlapping, 160 + 64, 48);
    std::copy(secondRecord.begin(), secondRecord.end(), overlapping.begin() + 160 + 32);
    overlapping[160 + 39] = 0x1A;
    overlapping[160 + 43] = 0x1A;
    corpus.write(target, "overlapping-records", overlapping);
    Bytes padded = compactImage({});
    // Offsets 160 and 160 + 20 × 64 = 1440 are the first and the twenty-first records.
    writeASCII(padded, "CH D001", 32, 160);
    writeASCII(padded, "CH A05", 32, 160 + 20 * 64);
    corpus.write(target, "leading-zeros", padded);
}

// Ids 1 to 32 start blank and are then filled by CompanyStandard::applying. When analogFirst is
// set, the rotation moves entries 17 to 32 ahead of 1 to 16.
std::vector<Channel> standardPlan(bool analogFirst) {
    std::vector<Channel> plan;
    for (std::int64_t id = 1; id <= 32; ++id) {
        plan.push_back(Channel::blank(id));
    }
    plan = CompanyStandard::applying(plan);
    if (analogFirst) {
        std::rotate(plan.begin(), plan.begin() + 16, plan.end());
    }
    return plan;
}

void writePlanSeeds(const Corpus& corpus) {
    // The first six channels get values that test CSV quoting, tones, contact, frequency, power,
    // scan and a non-ASCII name. The "unusual-values" seed below uses exactly these six.
    std::vector<Channel> odd = standardPlan(false);
    odd[0].name = "Dispatch, \"North\"";
    odd[1].rxTone = "DCS 023";
    odd[1].txTone = "Raw 0x1234";
    odd[2].contact = "Group 1";
    odd[3].rxMHz = 462.5625;
    odd[3].power = PowerLevel::low;
    odd[4].scan = false;
    odd[5].name = "Caf\u00E9";

    const std::string csv = "csv_plan_fuzzer";
    corpus.write(csv, "standard", CSVCodec::encode(standardPlan(false)));
    corpus.write(csv, "quoted-fields", CSVCodec::encode(odd));
    std::string crlf;
    // Every '\n' of the encoded first three channels becomes "\r\n", so each line ends with CRLF.
    for (const char c : CSVCodec::encode(std::vector<Channel>(odd.begin(), odd.begin() + 3))) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    corpus.write(csv, "three-lines-crlf", crlf);
    // The row after the header has 11 comma-separated fields, three of them empty.
    corpus.write(csv, "short-rows",
                 std::string(CSVCodec::header) + "\n5,CH D5,464.5,464.5,digital,,,1,1,,high\n");

    const std::string json = "json_plan_fuzzer";
    // A fixed virtual start time keeps the JSON seeds the same on every run.
    const WallTime saved = sim::VirtualClock::defaultStart();
    corpus.write(json, "standard-zp5k",
                 encodeRadioImage({2, RadioModel::zp5k, saved, standardPlan(false)}));
    corpus.write(json, "odd-zp5ki",
                 encodeRadioImage({2, RadioModel::zp5ki, saved, standardPlan(true)}));
    corpus.write(json, "unusual-values",
                 encodeRadioImage({1, RadioModel::zp5ki, saved,
                                   std::vector<Channel>(odd.begin(), odd.begin() + 6)}));
    // This seed is hand-written, with keys sorted, a UTC offset, fractional seconds and a version
    // written as 2.0. The JSON fuzzer compares dates only to the whole second.
    corpus.write(json, "offset-date",
                 std::string_view(R"({"channels":[],"createdAt":"2026-12-03T23:05:00.250+01:00",)"
                                  R"("formatVersion":2.0,"model":"ZP5K"})"));
}

// Three header bytes come before the rest: flags, then a little-endian 16-bit size.
Bytes resourceSeed(std::uint8_t flags, std::uint16_t size, const Bytes& rest) {
    Bytes seed{flags};
    appendUInt16LE(seed, size);
    seed.insert(seed.end(), rest.begin(), rest.end());
    return seed;
}

void writeResourceSeeds(const Corpus& corpus) {
    const std::string target = "resource_fuzzer";
    sim::SampleImageOptions erased;
    erased.filler = sim::FillerVariant::erased;
    // The image uses the erased filler, is raw-deflated, and is then also Base64-encoded for the
    // stored seed.
    const Bytes master = deflateRaw(sim::makeSampleImage(erased));
    const std::string masterText = fuzz::encodeBase64(master);
    const Bytes compact = compactImage({});
    const Bytes small = deflateRaw(compact);

    corpus.write(target, "stored-master",
                 resourceSeed(0x00, 0, Bytes(masterText.begin(), masterText.end())));
    corpus.write(target, "deflated-master", resourceSeed(0x03, 0, master));
    // The size field carries the compact image's length, 2272, which fits in 16 bits.
    corpus.write(target, "deflated-compact-image",
                 resourceSeed(0x01, static_cast<std::uint16_t>(compact.size()), small));
    // Five bytes form two Base64 groups, eight characters, and the last group holds two bytes, so
    // the text ends in one '='.
    const std::string padded = fuzz::encodeBase64({'F', 'e', 'r', 'r', 'o'});
    corpus.write(target, "base64-padding",
                 resourceSeed(0x00, 0, Bytes(padded.begin(), padded.end())));
    corpus.write(target, "stored-block", resourceSeed(0x01, 0, {0x01, 0x00, 0x00, 0xFF, 0xFF}));
}

}  // namespace

void writeRecordJSONSeeds(const Corpus& corpus) {
    // Shortened record files of each kind, as the program writes them: pretty-printed, keys
    // sorted, a list and an object among the top-level members the ledger skips.
    const std::string target = "record_json_fuzzer";
    corpus.write(
        target, "manifest",
        std::string_view(
            "{\n  \"created_at\": \"2026-12-13T05:40:44Z\",\n"
            "  \"ferrolink_version\": \"2.6.0\",\n  \"model\": \"ZP5K\",\n"
            "  \"radio_identity\": \" \u00b7 V2.14.07 \u00b7 5K2604117\",\n"
            "  \"raw_bytes\": 130000,\n  \"read_block_addresses\": [0, 200, 400],\n"
            "  \"read_block_size\": 200,\n"
            "  \"sha256\": \"fd130ec2e25ae5d1201d9a7df18aa40bb6f2002c8fd46bc75d69af12229f3b6d\",\n"
            "  \"source_port\": \"/dev/ttyUSB0\",\n"
            "  \"unread_ranges_filled_with_ff\": [],\n  \"write_performed\": false\n}\n"));
    corpus.write(target, "pending-record",
                 std::string_view(R"({"before_backup":"/b/ZP5K-20261213-054044.norixraw",)"
                                  R"("before_block_count":650,"created_at":"2026-12-13T05:41:00Z",)"
                                  R"("expected_physical_layout":[{"slot":"D1","index":0}],)"
                                  R"("model":"ZP5K","plan":{"channels":[{"rxMHz":464.5}]},)"
                                  R"("radio_identity":"SN1111111","verification_result":"pending",)"
                                  R"("write_blocks_acknowledged":630})"));
    corpus.write(target, "report",
                 std::string_view(R"({"channel_records_read_back_verified":32,)"
                                  R"("created_at":"2026-12-13T05:41:17Z","model":"ZP5Ki",)"
                                  R"("program_target_sha256":"5b8e",)"
                                  R"("radio_identity":"KI\u00e92609310 \"x\"",)"
                                  R"("verification_result":"passed"})"));
    // The text stops inside a string value, with no closing quote or brace.
    corpus.write(target, "truncated", std::string_view(R"({"model":"ZP5K","sha256":"fd13)"));
}

int main(int argc, char** argv) {
    // Without an argument, the root is fuzz/corpus under the working directory.
    const Corpus corpus(argc > 1 ? argv[1] : "fuzz/corpus");
    try {
        writeStreamSeeds(corpus);
        writeReplySeeds(corpus);
        writeIdentitySeeds(corpus);
        writeImageSeeds(corpus);
        writePlanSeeds(corpus);
        writeResourceSeeds(corpus);
        writeRecordJSONSeeds(corpus);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
