// libFuzzer target for the identity reply: its printable text and the model it names. The input
// is the reply frame.
//
// The text must be the frame's pieces between zero bytes that are at least five bytes long, in
// order: each one made only of letters, digits, '.', '-' and '_' as it is, each one holding a byte
// above 0x7F as an empty entry, every other piece left out, all joined by " · ". The model must be
// a Ki exactly when the frame holds "ZP5Ki" in UTF-16LE, "N0000i" or "N0200i", otherwise a ZP5K
// exactly when it holds "ZP5K".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "link/identity.hpp"

using namespace ferrolink;
using fuzz::check;

namespace {

constexpr std::string_view separator = " \u00B7 ";

bool isIdentityCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '-' || c == '_';
}

/// The text the frame's pieces give, built from the pieces themselves.
std::string expectedText(std::string_view frame) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= frame.size()) {
        std::size_t end = frame.find('\0', start);
        if (end == std::string_view::npos) {
            end = frame.size();
        }
        const std::string_view piece = frame.substr(start, end - start);
        start = end + 1;
        if (piece.size() < 5) {
            continue;
        }
        bool printable = true;
        bool ascii = true;
        for (const char c : piece) {
            ascii = ascii && static_cast<unsigned char>(c) <= 0x7F;
            printable = printable && isIdentityCharacter(c);
        }
        if (!ascii) {
            entries.emplace_back();
        } else if (printable) {
            entries.emplace_back(piece);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += i == 0 ? "" : separator;
        text += entries[i];
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes frame(data, data + size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    check(NorixSerialReader::printableIdentity(frame) == expectedText(bytes),
          "the printable identity is the frame's printable pieces joined by the separator");

    const std::string_view wideName(
        "Z\0P\0"
        "5\0K\0i\0",
        10);
    const bool names5Ki = bytes.find(wideName) != std::string_view::npos ||
                          bytes.find("N0000i") != std::string_view::npos ||
                          bytes.find("N0200i") != std::string_view::npos;
    const bool names5K = bytes.find("ZP5K") != std::string_view::npos;
    const auto model = NorixSerialReader::detectedModel(frame);
    check(names5Ki ? model == RadioModel::zp5ki
                   : (names5K ? model == RadioModel::zp5k : !model.has_value()),
          "a Ki when its names are in the frame, else a ZP5K when its name is, else nothing");
    return 0;
}
