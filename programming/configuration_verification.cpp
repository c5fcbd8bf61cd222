/*
 * Compares two whole radio images over only the bytes that the model's write plan sends and a read
 * returns, and gathers the differing bytes into runs and then into mismatch messages.
 * readableBytes widens each read range to the end of its last read block. configurationDifferences
 * overlaps every write block with each widened range and scans that overlap.
 * configurationVerificationIssues turns each run into one message. Both public functions refuse
 * images that are not radioImageSize bytes, and that check is what lets the scan index both images
 * without bounds checks.
 */
#include "programming/configuration_verification.hpp"

#include <algorithm>
#include <utility>

#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "model/radio_profile.hpp"
#include "programming/write_plans.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

// An address interval whose bounds are both part of it, unlike a begin/end pair.
struct ByteRange {
    std::size_t first;
    std::size_t last;  // included
};

/// The bytes a read of `model` returns: every byte of every block in its read ranges, up to the
/// end of each range's last 200-byte block (the whole image of a ZP5K).
std::vector<ByteRange> readableBytes(RadioModel model) {
    std::vector<ByteRange> ranges;
    for (const auto& range : radioProfile(model).readRanges) {
        // A range's last value is where its last read block starts, so adding readBlockSize - 1
        // reaches that block's final byte: with 200-byte blocks, a range ending at 1000 covers up
        // to 1199.
        ranges.push_back({range.first, range.last + readBlockSize - 1});
    }
    return ranges;
}

std::string mismatchMessage(std::size_t first, std::size_t last) {
    return "Configuration mismatch at " + formatAddress(static_cast<std::int64_t>(first)) + "-" +
           formatAddress(static_cast<std::int64_t>(last));
}

}  // namespace

std::vector<ByteRun> configurationDifferences(const Bytes& expected, const Bytes& actual,
                                              RadioModel model, std::size_t limit) {
    std::vector<ByteRun> runs;
    // Every offset scanned below indexes both images directly, so anything other than two full
    // images gives no runs at all.
    if (expected.size() != radioImageSize || actual.size() != radioImageSize) {
        return runs;
    }
    const auto ranges = readableBytes(model);
    for (const auto& block : writeAddressPlan(model)) {
        const std::size_t blockLast = block.address + block.length - 1;
        for (const auto& range : ranges) {
            // The scan covers only where the block and the range overlap. Block 0x100 of length
            // 0x20 ends at 0x11F, so with range 0x110-0x200 it compares 0x110-0x11F. Where they do
            // not overlap, first exceeds last and the loop never runs.
            const std::size_t first = std::max<std::size_t>(block.address, range.first);
            const std::size_t last = std::min(blockLast, range.last);
            std::size_t offset = first;
            while (offset <= last) {
                if (expected[offset] == actual[offset]) {
                    ++offset;
                    continue;
                }
                const std::size_t runFirst = offset;
                // The run grows while the next byte still differs and stays within `last`, so it
                // never crosses a block or range edge. If bytes 5-7 differ and byte 8 matches, the
                // run is {5,7}.
                while (offset + 1 <= last && expected[offset + 1] != actual[offset + 1]) {
                    ++offset;
                }
                runs.push_back({runFirst, offset});
                // The limit is checked only after a run is added, so a limit of 0 still returns
                // the first run found.
                if (runs.size() >= limit) {
                    return runs;
                }
                // Steps past the run's end, which is either a matching byte or beyond `last`.
                ++offset;
            }
        }
    }
    return runs;
}

std::vector<std::string> configurationVerificationIssues(const Bytes& expected, const Bytes& actual,
                                                         RadioModel model, std::size_t limit) {
    if (expected.size() != radioImageSize || actual.size() != radioImageSize) {
        // A single message is returned rather than an empty list, so an unusable image is not read
        // as having no mismatches.
        return {"The complete 130,000-byte radio image was not available for verification."};
    }
    std::vector<std::string> issues;
    // The limit passes straight through, so each run becomes exactly one message.
    for (const ByteRun& run : configurationDifferences(expected, actual, model, limit)) {
        issues.push_back(mismatchMessage(run.first, run.last));
    }
    return issues;
}

}  // namespace ferrolink::NorixSerialReader
