#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"

namespace ferrolink::sim {

/// What fills the bytes of a sample image that are not fixed fields or channel records.
enum class FillerVariant {
    /// Settings-like pages: counters, small repeated tables, erased (0xFF) and zeroed runs and
    /// seeded noise, chosen page by page from the seed.
    structured,
    /// Seeded noise everywhere.
    noise,
    /// 0xFF everywhere, as in freshly erased memory.
    erased,
};

/// The 32 slot keys in plan order: D1 ... D16, A1 ... A16.
std::vector<std::string> defaultRecordOrder();
/// A permutation of defaultRecordOrder() drawn from `seed`; the same seed gives the same order on
/// every machine.
std::vector<std::string> shuffledRecordOrder(std::uint64_t seed);

/// The knobs of a sample radio image. Everything is deterministic: the same options give the same
/// 130,000 bytes on every run and machine.
struct SampleImageOptions {
    /// Drives the filler, the frequencies and the tone codes.
    std::uint64_t seed = 1;
    /// Which slot sits at which physical record position: recordOrder[p] is the key ("D1"...
    /// "A16") of the record stored at position p. Must hold each of the 32 keys once.
    std::vector<std::string> recordOrder = defaultRecordOrder();
    FillerVariant filler = FillerVariant::structured;
    /// Channel Announce field at 1266-1270: F4 FF EE FF 01 when on, FF FF FF FF 00 when off.
    bool channelAnnounceOn = false;
    /// Programming timestamp at 148-153: year (LE), month, day, hour, minute.
    std::uint16_t year = 2026;
    std::uint8_t month = 11;
    std::uint8_t day = 20;
    std::uint8_t hour = 9;
    std::uint8_t minute = 41;
};

/// The 32 physical record positions, in position order. Half of them lie in the first readable
/// range of a ZP5Ki, half in its third; all of them inside the range a write covers.
const std::vector<std::size_t>& sampleRecordPositions();

/// Builds a 130,000-byte radio image: "RCDB" at offset 2, the timestamp at 148, the Channel
/// Announce field at 1266, the 32 default-named records (CH D1 ... CH A16) with frequencies of
/// 400-500 MHz and CTCSS (0x5xxx) or DCS (0x9xxx) tone codes, and filler that contains no other
/// byte sequence the record scan could take for a record. Throws std::invalid_argument when
/// `recordOrder` is not a permutation of the 32 keys.
Bytes makeSampleImage(const SampleImageOptions& options = {});

/// Where each slot's record (its name) starts in the image built from `options`.
std::map<std::string, std::size_t> sampleRecordOffsets(const SampleImageOptions& options = {});

}  // namespace ferrolink::sim
