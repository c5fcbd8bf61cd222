// libFuzzer target for the decoding of the stored master: strict Base64 and raw inflation. The
// input is
//   flags size(2, LE) rest...
// With flag bit 0 clear, `rest` is Base64 text, and what it decodes to is inflated as the stored
// master is, to 130,000 bytes. With bit 0 set, `rest` is a raw DEFLATE stream inflated to `size`
// bytes, or to 130,000 when bit 1 is set too.
//
// Base64 must decode exactly the texts of whole groups of four alphabet characters with at most
// two '=' at the end, to three bytes a group less one per '=', and the bytes must encode back to
// the text. Inflation must give exactly the expected number of bytes, and only for a stream that
// ends after exactly that many: as zlib inflates it without a size in mind.
#include <zlib.h>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/rcd_document.hpp"
#include "fuzz/fuzz_support.hpp"
#include "programming/base64.hpp"
#include "programming/raw_inflate.hpp"

using namespace ferrolink;
using fuzz::check;

namespace {

void checkBase64(std::string_view text, const std::optional<Bytes>& decoded) {
    const std::size_t padding =
        text.ends_with("==") ? 2 : (text.ends_with("=") ? std::size_t{1} : 0);
    const std::string_view symbols = text.substr(0, text.size() - padding);
    const bool strict = text.size() % 4 == 0 &&
                        symbols.find_first_not_of(fuzz::base64Alphabet) == std::string_view::npos;
    check(decoded.has_value() == strict,
          "Base64 decodes exactly whole groups of alphabet characters with at most two '='");
    if (!decoded) {
        return;
    }
    check(decoded->size() == text.size() / 4 * 3 - padding,
          "each group gives three bytes, one less for each '='");
    // The last character before the padding may carry bits no byte uses; all others must match.
    const std::string again = fuzz::encodeBase64(*decoded);
    check(again.size() == text.size() &&
              (symbols.empty() ||
               (again.substr(0, symbols.size() - 1) == symbols.substr(0, symbols.size() - 1) &&
                again.substr(symbols.size()) == text.substr(symbols.size()))),
          "decoded bytes encode back to the text");
}

/// What zlib makes of the stream on its own: the whole output if the stream ends, up to a limit.
std::optional<Bytes> inflateAll(const Bytes& deflated, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    Bytes out;
    int status = Z_OK;
    while (status == Z_OK && out.size() <= limit) {
        std::uint8_t chunk[4096];
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

void checkInflate(const Bytes& deflated, std::size_t size) {
    const auto inflated = inflateRaw(deflated, size);
    const auto whole = inflateAll(deflated, size);
    const bool exact = whole && whole->size() == size;
    check(inflated.has_value() == exact,
          "a stream inflates exactly when it ends after the expected size");
    if (inflated) {
        check(*inflated == *whole, "inflation gives the stream's bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::uint16_t sizeField = input.uint16();
    const std::size_t expected = (flags & 2) != 0 ? radioImageSize : sizeField;
    if ((flags & 1) != 0) {
        checkInflate(input.rest(), expected);
        return 0;
    }
    const std::string_view text = input.restAsText();
    const auto decoded = decodeBase64(text);
    checkBase64(text, decoded);
    if (decoded) {
        checkInflate(*decoded, radioImageSize);
    }
    return 0;
}
