/*
 * Chooses between the CSV and JSON plan formats by file extension and routes reading, writing and
 * renaming through the matching codec. Reading caps the file at planSizeLimit and normalises the
 * channels of either format; only JSON yields a radio model.
 */
#include "formats/plan_file.hpp"

#include <algorithm>

#include "formats/csv_codec.hpp"
#include "formats/file_reading.hpp"
#include "formats/radio_image.hpp"
#include "model/plan_normalization.hpp"

namespace ferrolink::PlanFile {

namespace {

/// Far beyond any plan of 32 channels; a device or a wrong file is not read to its end.
constexpr std::size_t planSizeLimit = 16 * 1024 * 1024;

constexpr std::string_view jsonEnding = ".ferrolink.json";

// Only ASCII A to Z change, byte for byte, so the lowered name has the same length as the original
// and offsets found in one fit the other.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

}  // namespace

Format formatOf(const std::filesystem::path& path) {
    // Any other extension, or none, counts as JSON. std::filesystem gives a name such as ".csv" no
    // extension, so that name is JSON too.
    return lowerCase(path.extension().string()) == ".csv" ? Format::csv : Format::json;
}

Contents read(const std::filesystem::path& path) {
    const std::string fileText = readFileText(path, planSizeLimit);
    if (formatOf(path) == Format::csv) {
        // CSVCodec::decode already normalises, and CSV carries no model.
        return {CSVCodec::decode(fileText), std::nullopt};
    }
    RadioImage image = decodeRadioImage(fileText);
    return {normalized(image.channels), image.model};
}

std::string text(Format format, const std::vector<Channel>& channels, RadioModel model,
                 WallTime createdAt) {
    // CSV stores neither the model nor the creation time.
    if (format == Format::csv) {
        return CSVCodec::encode(channels);
    }
    return encodeRadioImage(
        RadioImage{RadioImage::currentFormatVersion, model, createdAt, channels});
}

std::filesystem::path convertedPath(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::string lower = lowerCase(name);
    std::filesystem::path converted = path;
    if (formatOf(path) == Format::csv) {
        // The extension is known to be four bytes long here, so Plan.CSV becomes
        // Plan.ferrolink.json.
        return converted.replace_filename(name.substr(0, name.size() - 4) +
                                          std::string(jsonEnding));
    }
    std::size_t stem = name.size();
    // The longer ending is tested first, so a.ferrolink.json becomes a.csv rather than
    // a.ferrolink.csv. A name with neither ending is kept whole, so notes.txt becomes
    // notes.txt.csv.
    if (lower.ends_with(jsonEnding)) {
        stem -= jsonEnding.size();
    } else if (lower.ends_with(".json")) {
        stem -= 5;
    }
    return converted.replace_filename(name.substr(0, stem) + ".csv");
}

}  // namespace ferrolink::PlanFile
