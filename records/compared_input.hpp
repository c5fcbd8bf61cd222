#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::records {

/// One side of a comparison: a radio image with its 32 channels, or a plan's 32 channels.
struct ComparedInput {
    /// The file as it was named.
    std::filesystem::path file;
    /// The radio model the image is of; nothing for a plan (a plan's channels suit either model)
    /// and for an image whose model nothing tells.
    std::optional<RadioModel> model;
    /// The normalised 32-channel plan: decoded from the image, or read from the plan file.
    std::vector<Channel> channels;
    /// The 130,000-byte image; nothing for a plan.
    std::optional<Bytes> image;
    /// The slot keys, in slot order, whose channel record the image does not hold: the image of
    /// a radio that a write stopped part-way left holding parts of two images. Their channels
    /// are blank in `channels` and are not compared.
    std::vector<std::string> unreadableSlots;
};

/// Reads `file` for comparison, told by its name:
/// - a backup manifest ("ZP5K-….json"): its backup image beside it;
/// - a program report ("…-verified.json") or a pending-verification record ("…-pending.json"):
///   the target it records as written;
/// - a raw image (".norixraw"): the image itself, whose model is that of its record beside it or
///   the one its name begins with;
/// - anything else: a plan file, CSV when it ends in ".csv", otherwise JSON.
/// An image whose record holds its SHA-256 must still have it, and is then taken as a radio's
/// memory however many of its channel records can be found (the rest are its unreadableSlots);
/// an image without such a record must decode whole. Throws std::filesystem::filesystem_error
/// when a file cannot be read, InputFileError when an image or record is not valid or an image
/// has changed, and the plan file's errors (CSVError, PlanDecodingError).
ComparedInput loadComparedInput(const std::filesystem::path& file);

/// The image at `image` of `model`, which must have the SHA-256 `digest` when one is given; with
/// a digest it may lack channel records, as loadComparedInput says. Throws as loadComparedInput.
ComparedInput loadImageInput(const std::filesystem::path& image, std::optional<RadioModel> model,
                             const std::optional<std::string>& digest);

struct WriteRecord;

/// The two sides of the write `record` describes: the before-backup, as the radio was read before
/// it, and the target, as it was written. Throws as loadComparedInput.
std::pair<ComparedInput, ComparedInput> loadWriteSides(const WriteRecord& record);

}  // namespace ferrolink::records
