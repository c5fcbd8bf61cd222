// libFuzzer target for the CSV and JSON plan readers. Build and run from the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. fuzz/plan_files_fuzzer.cpp \
//       model/*.cpp formats/*.cpp -lcrypto -o /tmp/plan_files_fuzzer && /tmp/plan_files_fuzzer
// Any input must end in a plan or the reader's own error, and whatever was read must come back
// unchanged through the writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/csv_codec.hpp"
#include "formats/csv_error.hpp"
#include "formats/plan_decoding_error.hpp"
#include "formats/radio_image.hpp"

using namespace ferrolink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string written = CSVCodec::encode(CSVCodec::decode(text));
        if (CSVCodec::encode(CSVCodec::decode(written)) != written)
            std::abort();
    } catch (const CSVError&) {
    }
    try {
        const std::string written = encodeRadioImage(decodeRadioImage(text));
        if (encodeRadioImage(decodeRadioImage(written)) != written)
            std::abort();
    } catch (const PlanDecodingError&) {
    }
    return 0;
}
