/*
 * Writes a plan image as JSON and reads such text back strictly. Encoding turns each channel into
 * an object of twelve named members and passes the whole to norixJSON. Decoding parses under a
 * nesting limit and maps each parser refusal to a PlanDecodingError. It then reads the top object
 * and each channel through ObjectReader, which requires every key with its exact type and tags
 * each error with the channel concerned.
 */
#include "formats/radio_image.hpp"

#include <cmath>
#include <unordered_set>

#include "formats/json_encoding_error.hpp"
#include "formats/norix_json.hpp"
#include "formats/plan_decoding_error.hpp"

namespace ferrolink {

namespace {

using nlohmann::json;

/// A plan is an object holding a list of channel objects: 3 levels. Values nested a little deeper
/// inside keys the reader ignores are still read; a text nested far deeper is refused before it
/// takes memory.
constexpr int planNestingLimit = 8;

// NaN or an infinity throws here instead of going into the JSON value, and the error names the
// channel by its slot key.
double finiteMHz(double mhz, const Channel& channel) {
    if (!std::isfinite(mhz))
        throw JSONEncodingError::invalidFrequency(channel.rcdKey());
    return mhz;
}

/// The members of one JSON object, read strictly; `channel` counts from 1, 0 for the plan.
class ObjectReader {
public:
    // An array, number or null is refused at once, so each later lookup can rely on an object.
    ObjectReader(const json& object, std::size_t channel) : object_(object), channel_(channel) {
        if (!object.is_object())
            throw PlanDecodingError::notAnObject(channel);
    }

    std::int64_t integer(const std::string& key) const {
        const json& value = member(key);
        if (value.is_number_integer()) {
            // An unsigned value above INT64_MAX cannot be returned as int64, so it counts as a
            // wrong type.
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                throw wrongType(key, "an integer");
            }
            return value.get<std::int64_t>();
        }
        if (value.is_number_float()) {
            // 5.0 is a whole number; 5.5 is refused rather than cut.
            const double number = value.get<double>();
            // The bounds keep the cast defined: -2^63 fits exactly and 2^63 does not, hence the
            // strict upper bound; 9.3e18 is refused.
            if (std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63) {
                return static_cast<std::int64_t>(number);
            }
        }
        throw wrongType(key, "an integer");
    }

    double number(const std::string& key) const {
        const json& value = member(key);
        if (!value.is_number())
            throw wrongType(key, "a number");
        return value.get<double>();
    }

    std::string text(const std::string& key) const {
        const json& value = member(key);
        if (!value.is_string())
            throw wrongType(key, "a text");
        return value.get<std::string>();
    }

    bool boolean(const std::string& key) const {
        const json& value = member(key);
        if (!value.is_boolean())
            throw wrongType(key, "true or false");
        return value.get<bool>();
    }

    template <typename Parse>
    auto known(const std::string& key, Parse parse) const {
        const std::string value = text(key);
        const auto parsed = parse(value);
        if (!parsed)
            throw PlanDecodingError::unknownValue(key, channel_, value);
        return *parsed;
    }

    // Every typed reader comes through here, so an absent key is always missingKey, never a wrong
    // type.
    const json& member(const std::string& key) const {
        const auto found = object_.find(key);
        if (found == object_.end())
            throw PlanDecodingError::missingKey(key, channel_);
        return *found;
    }

private:
    PlanDecodingError wrongType(const std::string& key, const std::string& expected) const {
        return PlanDecodingError::wrongType(key, channel_, expected);
    }

    const json& object_;
    std::size_t channel_;
};

// Members are read in key order, and the first missing or ill-typed one throws; extra members are
// ignored. `position` is used only for errors.
Channel channelOfJSON(const json& object, std::size_t position) {
    const ObjectReader reader(object, position);
    Channel channel;
    channel.colorCode = reader.integer("colorCode");
    channel.contact = reader.text("contact");
    channel.id = reader.integer("id");
    channel.mode = reader.known("mode", channelModeFromRaw);
    channel.name = reader.text("name");
    channel.power = reader.known("power", powerLevelFromRaw);
    channel.rxMHz = reader.number("rxMHz");
    channel.rxTone = reader.text("rxTone");
    channel.scan = reader.boolean("scan");
    channel.timeSlot = reader.integer("timeSlot");
    channel.txMHz = reader.number("txMHz");
    channel.txTone = reader.text("txTone");
    return channel;
}

}  // namespace

nlohmann::json channelJSON(const Channel& channel) {
    return {
        {"colorCode", channel.colorCode},
        {"contact", channel.contact},
        {"id", channel.id},
        {"mode", rawValue(channel.mode)},
        {"name", channel.name},
        {"power", rawValue(channel.power)},
        {"rxMHz", finiteMHz(channel.rxMHz, channel)},
        {"rxTone", channel.rxTone},
        {"scan", channel.scan},
        {"timeSlot", channel.timeSlot},
        {"txMHz", finiteMHz(channel.txMHz, channel)},
        {"txTone", channel.txTone},
    };
}

std::string encodeRadioImage(const RadioImage& image) {
    json channels = json::array();
    for (const Channel& channel : image.channels)
        channels.push_back(channelJSON(channel));
    return norixJSON({
        {"channels", std::move(channels)},
        {"createdAt", norixDate(image.createdAt)},
        {"formatVersion", image.formatVersion},
        {"model", rawValue(image.model)},
    });
}

RadioImage decodeRadioImage(std::string_view text) {
    json document;
    try {
        // A parse_error carries the byte offset where parsing stopped, and the message passes it
        // on.
        document = parseNestedJSON(text, planNestingLimit);
    } catch (const json::parse_error& error) {
        throw PlanDecodingError::invalidJSON(error.byte);
    } catch (const json::out_of_range&) {
        // The parser's other refusal: a number beyond the range of a double, such as 1e999.
        throw PlanDecodingError::numberOutOfRange();
    } catch (const JSONNestingError&) {
        throw PlanDecodingError::nestedTooDeeply();
    }
    const ObjectReader reader(document, 0);
    RadioImage image;
    const json& channels = reader.member("channels");
    if (!channels.is_array()) {
        throw PlanDecodingError::wrongType("channels", 0, "a list of channels");
    }
    // The first repeated id throws as soon as it is read.
    std::unordered_set<std::int64_t> ids;
    for (std::size_t index = 0; index < channels.size(); ++index) {
        // index + 1 so that messages count channels from 1, leaving 0 for the plan object.
        Channel channel = channelOfJSON(channels[index], index + 1);
        if (!ids.insert(channel.id).second)
            throw PlanDecodingError::duplicateId(channel.id);
        image.channels.push_back(std::move(channel));
    }
    // Channels are read before createdAt, formatVersion and model, so a plan with bad channels
    // reports those first.
    const std::string createdAt = reader.text("createdAt");
    const auto date = parseISO8601(createdAt);
    if (!date)
        throw PlanDecodingError::invalidDate(createdAt);
    image.createdAt = *date;
    // Any whole number is accepted; it is not compared with currentFormatVersion.
    image.formatVersion = reader.integer("formatVersion");
    image.model = reader.known("model", radioModelFromRaw);
    return image;
}

}  // namespace ferrolink
