// The ledger's record reader beside nlohmann::json over the same record files: the four kinds the
// program leaves (a ZP5Ki backup manifest with its 610 block addresses, a ZP5K one with 650, a
// pending record and a program report), written by the program's own writers.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/scratch_folder.hpp"
#include "records/record_json.hpp"
#include "support/fleet_folder.hpp"

namespace {

using namespace ferrolink;
namespace fs = std::filesystem;

/// The text of every JSON file of one ZP5K and one ZP5Ki read, written and verified.
const std::vector<std::string>& recordTexts() {
    static const std::vector<std::string> texts = [] {
        bench::ScratchFolder folder;
        test_support::FleetFolder fleet(folder.path());
        for (const RadioModel model : allRadioModels) {
            const auto before = fleet.read(model, "BENCH0001");
            fleet.write(before);
            fleet.verify(before);
        }
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.path().extension() == ".json") {
                std::ifstream file(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << file.rdbuf();
                found.push_back(text.str());
            }
        }
        return found;
    }();
    return texts;
}

std::int64_t totalBytes(const std::vector<std::string>& texts) {
    std::int64_t bytes = 0;
    for (const auto& text : texts) {
        bytes += static_cast<std::int64_t>(text.size());
    }
    return bytes;
}

void BM_RecordMembers(benchmark::State& state) {
    const auto& texts = recordTexts();
    records::RecordMembers members;
    std::string error;
    for (auto _ : state) {
        for (const auto& text : texts) {
            members.scalars.clear();
            benchmark::DoNotOptimize(records::readRecordMembers(text, members, error));
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(texts));
    state.counters["files"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_RecordMembers);

void BM_NlohmannParse(benchmark::State& state) {
    const auto& texts = recordTexts();
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto document = nlohmann::json::parse(text, nullptr, false);
            benchmark::DoNotOptimize(document.is_object());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(texts));
    state.counters["files"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_NlohmannParse);

}  // namespace

BENCHMARK_MAIN();
