#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/radio_model.hpp"

namespace ferrolink {

/// Every read block is 200 bytes.
inline constexpr std::uint32_t readBlockSize = 200;

/// A closed range of block start addresses, stepped by 200 from `first` to `last`.
struct ReadRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::size_t blockCount() const { return (last - first) / readBlockSize + 1; }
    bool operator==(const ReadRange&) const = default;
};

/// The memory a write sends after the timestamp: blocks of 200 bytes from `first` up to `end`
/// (not included), the last one shorter where `end` falls inside it.
struct WriteSpan {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

/// What the write preparation of a model adds to the sequence every model goes through, and the
/// texts its failures carry.
struct WritePreparation {
    /// A second identity request, sent twice, after the identity is compared.
    bool secondIdentityHandshake = false;
    /// The text of writePreparationFailed when the first identity request goes unanswered.
    std::string_view identityTimeoutText;
    /// What wrongModel names as expected when another radio answers.
    std::string_view sameRadioText;
};

/// How a company master image is stored among the program's resources.
enum class ImageStorage {
    /// The 130,000 bytes as they are.
    raw,
    /// One line of Base64 of a raw DEFLATE stream of the 130,000 bytes.
    base64RawDeflate,
};

/// One image resource: the file `name`.`extension` and how its bytes are stored.
struct ImageResource {
    std::string_view name;
    std::string_view extension;
    ImageStorage storage = ImageStorage::raw;
};

/// How the company write turns the company master into the image written to the radio.
enum class CompanyTargetBuilder {
    /// The master is the template: the company plan is encoded over it.
    masterTemplate,
    /// The master's readable ranges are laid over the captured write baseline, which supplies the
    /// bytes a read cannot return; the company plan is encoded over the result.
    overWriteBaseline,
};

/// Everything that sets one radio model apart from the others, as data. The link and the
/// programming passes read it; they never compare models themselves.
struct RadioProfile {
    RadioModel model;
    /// Byte strings any one of which, found in an identity reply, names this model.
    std::span<const std::string_view> identityMarkers;
    /// The read plan, in reading order. Memory outside these ranges never answers and stays 0xFF;
    /// only the bytes the ranges return are compared after a write.
    std::span<const ReadRange> readRanges;
    /// Whether the radio takes the preamble request before it is asked for its identity.
    bool sendsPreamble = false;
    WritePreparation preparation;
    WriteSpan writeSpan;
    ImageResource companyMaster;
    CompanyTargetBuilder companyTarget = CompanyTargetBuilder::masterTemplate;
};

namespace RadioProfileRows {

/// "ZP5Ki" in UTF-16LE: each character followed by a zero byte.
inline constexpr char kiWideName[] = {'Z', 0, 'P', 0, '5', 0, 'K', 0, 'i', 0};
inline constexpr std::array<std::string_view, 3> kiIdentityMarkers{
    std::string_view{kiWideName, sizeof kiWideName},
    "N0000i",
    "N0200i",
};
inline constexpr std::array<std::string_view, 1> zp5kIdentityMarkers{"ZP5K"};

/// The five ranges a Ki answers in: 610 blocks. The four gaps between them (85200-85599,
/// 96000-98799, 109000-110399, 120800-124199) never answer.
inline constexpr std::array<ReadRange, 5> kiReadRanges{{
    {0, 85'000},
    {85'600, 95'800},
    {98'800, 108'800},
    {110'400, 120'600},
    {124'200, 129'800},
}};
/// The whole 130,000-byte image: 650 blocks.
inline constexpr std::array<ReadRange, 1> zp5kReadRanges{{{0, 129'800}}};

}  // namespace RadioProfileRows

inline constexpr RadioProfile zp5kiProfile{
    RadioModel::zp5ki,
    RadioProfileRows::kiIdentityMarkers,
    RadioProfileRows::kiReadRanges,
    true,
    {true, "identity response timed out", "same ZP5Ki"},
    {694, 126'377},
    {"company-zp5ki-master", "norixraw", ImageStorage::raw},
    CompanyTargetBuilder::overWriteBaseline,
};

inline constexpr RadioProfile zp5kProfile{
    RadioModel::zp5k,
    RadioProfileRows::zp5kIdentityMarkers,
    RadioProfileRows::zp5kReadRanges,
    false,
    {false, "ZP5K identity response timed out", "same ZP5K"},
    {694, 126'395},
    {"company-zp5k-master.zlib", "b64", ImageStorage::base64RawDeflate},
    CompanyTargetBuilder::masterTemplate,
};

/// Every profile, in the order identity replies are matched against them: a reply that names
/// two models is the earlier one's.
inline constexpr std::array<const RadioProfile*, 2> radioProfiles{&zp5kiProfile, &zp5kProfile};

/// The profile of `model`.
const RadioProfile& radioProfile(RadioModel model);

}  // namespace ferrolink
