// Record scan, plan encoding and CSV round trip on a full 130,000-byte image and a 32-channel plan,
// and the power-cycle verification of a company write against its read-back.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/scratch_folder.hpp"
#include "formats/byte_buffer.hpp"
#include "formats/csv_codec.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/radio_read.hpp"
#include "model/company_standard.hpp"
#include "model/plan_normalization.hpp"
#include "programming/company_write.hpp"
#include "programming/read_back_verification.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"

namespace {

using namespace ferrolink;

/// Pseudo-random settings bytes with "RCDB" at offset 2 and the 32 records spread over the image.
Bytes benchmarkImage() {
    Bytes image(radioImageSize);
    std::mt19937 random(7);
    for (auto& byte : image)
        byte = static_cast<std::uint8_t>(random());
    std::copy_n("RCDB", 4, image.begin() + 2);
    for (std::int64_t id = 1; id <= 32; ++id) {
        const std::size_t offset = 20'000 + static_cast<std::size_t>(id) * 3'000;
        writeASCII(image, "CH " + slotKey(id), 32, offset);
        writeUInt32LE(image, 446'000'000, offset + 36);
        writeUInt32LE(image, 446'000'000, offset + 40);
        writeUInt16LE(image, 0x529E, offset + 44);
        writeUInt16LE(image, 0x529E, offset + 46);
    }
    return image;
}

std::vector<Channel> benchmarkPlan() {
    return CompanyStandard::applying(normalized({}));
}

void recordScan(benchmark::State& state) {
    const Bytes image = benchmarkImage();
    for (auto _ : state) {
        auto records = RCDCodec::scanRecords(image);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(recordScan)->Unit(benchmark::kMicrosecond);

void documentAndDecode(benchmark::State& state) {
    const Bytes image = benchmarkImage();
    for (auto _ : state) {
        auto channels = RCDCodec::channels(RCDDocument(image, RadioModel::zp5k));
        benchmark::DoNotOptimize(channels);
    }
}
BENCHMARK(documentAndDecode)->Unit(benchmark::kMicrosecond);

void planEncoding(benchmark::State& state) {
    const Bytes image = benchmarkImage();
    const auto plan = benchmarkPlan();
    for (auto _ : state) {
        auto encoded = RCDCodec::encodeRawRadioImage(image, plan);
        benchmark::DoNotOptimize(encoded);
    }
}
BENCHMARK(planEncoding)->Unit(benchmark::kMicrosecond);

void csvRoundTrip(benchmark::State& state) {
    const auto plan = benchmarkPlan();
    for (auto _ : state) {
        auto decoded = CSVCodec::decode(CSVCodec::encode(plan));
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(csvRoundTrip)->Unit(benchmark::kMicrosecond);

/// The checks of a verification (channels, configuration bytes, slot order) on the memory of a
/// radio the company configuration was written into, on a simulated cable in virtual time.
void readBackVerification(benchmark::State& state) {
    const bench::ScratchFolder folder;
    sim::SimulatedCable cable(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()));
    const LinkContext context = cable.context(folder.path());
    const auto before = NorixSerialReader::readRadio("/dev/ttyUSB0", RadioModel::zp5k, context);
    const auto pending = NorixSerialReader::writeCompanyConfiguration(
        "/dev/ttyUSB0", before, ChannelAnnounceMode::on, context);
    const Bytes readBack = cable.radio().memory();
    for (auto _ : state) {
        auto channels = NorixSerialReader::verifyReadBack(pending, readBack);
        benchmark::DoNotOptimize(channels);
    }
}
BENCHMARK(readBackVerification)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
