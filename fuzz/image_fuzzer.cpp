// libFuzzer target for the image scan, document acceptance and record codec. Build and run from
// the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. fuzz/image_fuzzer.cpp \
//       model/*.cpp formats/*.cpp -lcrypto -o /tmp/image_fuzzer && /tmp/image_fuzzer
// Whatever an accepted image holds, decoding it and encoding the plan back must keep its records.
#include <cstdint>
#include <cstdlib>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "formats/rcd_error.hpp"

using namespace ferrolink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes image(data, data + size);
    const auto records = RCDCodec::scanRecords(image);
    if (records.size() > 32)
        std::abort();
    try {
        const RCDDocument document(image, RadioModel::zp5k);
        const auto plan = RCDCodec::channels(document);
        const Bytes encoded = RCDCodec::encodeRawRadioImage(image, plan);
        if (encoded.size() != image.size())
            std::abort();
        const auto again = RCDCodec::scanRecords(encoded);
        for (const auto& [key, record] : records) {
            const auto found = again.find(key);
            if (found == again.end() || found->second.rxHz != record.rxHz ||
                found->second.txHz != record.txHz) {
                std::abort();
            }
        }
        RCDCodec::physicalChannelLayout(encoded);
    } catch (const RCDError&) {
    }
    return 0;
}
