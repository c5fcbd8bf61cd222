// libFuzzer target for the JSON plan reader. The input is the file's text.
//
// Any text must end in a plan or the reader's own PlanDecodingError, never another exception.
// Whatever was read must be written without error, and the written text must read back to the
// same plan (its date to the whole second) and be written again as the same text.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/plan_decoding_error.hpp"
#include "formats/radio_image.hpp"
#include "fuzz/fuzz_support.hpp"

using namespace ferrolink;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RadioImage image;
    try {
        image = decodeRadioImage(text);
    } catch (const PlanDecodingError&) {
        return 0;
    }
    // No exception from here on: a plan that was read can be saved and opened again.
    const std::string written = encodeRadioImage(image);
    const RadioImage again = decodeRadioImage(written);
    check(again.channels == image.channels && again.model == image.model &&
              again.formatVersion == image.formatVersion &&
              again.createdAt == std::chrono::floor<std::chrono::seconds>(image.createdAt),
          "a written plan reads back to the same plan");
    check(encodeRadioImage(again) == written, "a plan read back is written as the same text");
    return 0;
}
