// libFuzzer target for the CSV plan reader. The input is the file's text.
//
// Any text must end in a plan or CSVError::malformed naming a row of the text. A plan read is the
// 32 channels in id order, and the text the writer makes of it must read back to the same text.
// A line split into fields and written again with every field quoted must split into the same
// fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv_codec.hpp"
#include "formats/csv_error.hpp"
#include "fuzz/fuzz_support.hpp"

using namespace ferrolink;
using fuzz::check;

namespace {

void checkQuoting(std::string_view text) {
    const std::string_view line = text.substr(0, text.find_first_of("\n\r"));
    const std::vector<std::string> fields = CSVCodec::parseRow(line);
    std::string quoted;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        quoted += i == 0 ? "\"" : ",\"";
        for (const char c : fields[i]) {
            quoted += c == '"' ? "\"\"" : std::string(1, c);
        }
        quoted += '"';
    }
    check(CSVCodec::parseRow(quoted) == fields, "quoted fields split back into the same fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkQuoting(text);

    std::vector<Channel> plan;
    try {
        plan = CSVCodec::decode(text);
    } catch (const CSVError& error) {
        check(error.kind() == CSVError::Kind::malformed && error.row() >= 1 && error.row() <= size,
              "a text that is no plan fails with the row of a line");
        return 0;
    }
    check(plan.size() == 32, "a plan read holds 32 channels");
    for (std::size_t i = 0; i < plan.size(); ++i) {
        check(plan[i].id == static_cast<std::int64_t>(i) + 1, "a plan read is in id order");
    }
    // Whatever was read must be written so that it reads back: no CSVError from here on.
    const std::string written = CSVCodec::encode(plan);
    check(CSVCodec::encode(CSVCodec::decode(written)) == written,
          "a written plan reads back to the same text");
    return 0;
}
