/*
 * Checks that the captured ZP5Ki write baseline and the two company masters load only when whole
 * and exact, and that each absence or damage the tests apply ends in the same missing-baseline
 * error. ResourceFolderTest copies the three committed resources into a temporary folder and gives
 * the loaders a ResourceLocation naming only that folder, so a test can delete, damage or rewrite
 * a copy without touching the application's own resources. The ZP5K master is stored as one line
 * of Base64 over a raw deflate stream, and the tests build such text themselves to show that the
 * size is checked after inflating.
 */
#include "programming/write_baselines.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <string>

#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/base64.hpp"
#include "support/temp_folder.hpp"
#include "tools/baseline_images.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

namespace fs = std::filesystem;

const std::string kiBaselineFile = "zp5ki-windows-write-image.norixraw";
const std::string kiMasterFile = "company-zp5ki-master.norixraw";
const std::string zp5kMasterFile = "company-zp5k-master.zlib.b64";

// The loader must throw NorixSerialError of kind missingWriteBaseline with exactly this text.
// Returning normally is a failure, and any other exception type escapes the catch and fails the
// test as well.
void expectMissingBaseline(const std::function<void()>& load) {
    try {
        load();
        ADD_FAILURE() << "the resource was accepted";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::missingWriteBaseline);
        EXPECT_STREQ(error.what(),
                     "The captured Ki write baseline is missing from this app. Nothing was "
                     "written.");
    }
}

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Window bits of -15 make zlib write a raw deflate stream with no zlib header or checksum.
// deflateBound sizes the buffer for the worst case, so the single Z_FINISH call ends the stream
// and total_out is the length kept.
Bytes deflateRaw(const Bytes& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Standard Base64 with '=' padding and no line breaks. For the single byte "A" (0x41) the chunk is
// 0x410000, whose top two 6-bit groups are 16 and 16, giving "QQ". The two missing bytes give
// "==", matching the decoder test below.
std::string base64(const Bytes& data) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t chunk = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                                    (i + 2 < data.size() ? data[i + 2] : 0);
        text += alphabet[(chunk >> 18) & 63];
        text += alphabet[(chunk >> 12) & 63];
        text += i + 1 < data.size() ? alphabet[(chunk >> 6) & 63] : '=';
        text += i + 2 < data.size() ? alphabet[chunk & 63] : '=';
    }
    return text;
}

/// A resource folder of its own holding copies of the program's three resources.
class ResourceFolderTest : public testing::Test {
protected:
    // Splits each name at its last dot, so "company-zp5k-master.zlib.b64" is looked up as stem
    // "company-zp5k-master.zlib" with extension "b64". A resource the application cannot find is
    // reported and left uncopied, so the tests then see it as missing.
    ResourceFolderTest() {
        for (const auto& name : {kiBaselineFile, kiMasterFile, zp5kMasterFile}) {
            const auto dot = name.rfind('.');
            const auto source =
                ResourceLocation::application().find(name.substr(0, dot), name.substr(dot + 1));
            EXPECT_TRUE(source.has_value()) << name;
            if (source) {
                fs::copy_file(*source, folder.path() / name);
            }
        }
    }

    fs::path file(const std::string& name) const { return folder.path() / name; }
    // A location holding only the copy folder. The loaders called without a location read the
    // application's own resources instead, and the tests use those as the reference.
    ResourceLocation location() const { return {{folder.path()}}; }

    test_support::TempFolder folder;
};

// The committed resources must equal what baselines::makeBaselineImages produces now.
TEST(CommittedResources, MatchTheirDigestsAndTheGenerator) {
    const auto made = baselines::makeBaselineImages();
    EXPECT_EQ(loadKiWriteBaseline(), made.kiWriteBaseline);
    EXPECT_EQ(loadCompanyMaster(RadioModel::zp5ki), made.kiCompanyMaster);
    EXPECT_EQ(loadCompanyMaster(RadioModel::zp5k), made.zp5kCompanyMaster);
}

// The folder list is searched in order, and a folder that does not exist is skipped. The file is
// found in the second folder until a copy appears in the first, and another extension with the
// same stem is not found.
TEST(ResourceLocation, TakesTheFirstFolderThatHoldsTheFile) {
    test_support::TempFolder first;
    test_support::TempFolder second;
    writeText(second.path() / "a.b64", "x");
    const ResourceLocation location{{first.path() / "missing", first.path(), second.path()}};
    EXPECT_EQ(location.find("a", "b64"), second.path() / "a.b64");
    writeText(first.path() / "a.b64", "x");
    EXPECT_EQ(location.find("a", "b64"), first.path() / "a.b64");
    EXPECT_EQ(location.find("a", "norixraw"), std::nullopt);
}

TEST_F(ResourceFolderTest, CopiesLoad) {
    EXPECT_NO_THROW(loadKiWriteBaseline(location()));
    EXPECT_NO_THROW(loadCompanyMaster(RadioModel::zp5ki, location()));
    EXPECT_NO_THROW(loadCompanyMaster(RadioModel::zp5k, location()));
}

// A deleted file, a location whose only folder does not exist, and a location with no folders at
// all each give the missing-baseline error.
TEST_F(ResourceFolderTest, MissingFileOrFolderIsMissingBaseline) {
    fs::remove(file(kiBaselineFile));
    fs::remove(file(zp5kMasterFile));
    expectMissingBaseline([&] { loadKiWriteBaseline(location()); });
    expectMissingBaseline([&] { loadCompanyMaster(RadioModel::zp5k, location()); });
    const ResourceLocation nowhere{{folder.path() / "no such folder"}};
    expectMissingBaseline([&] { loadCompanyMaster(RadioModel::zp5ki, nowhere); });
    expectMissingBaseline([&] { loadKiWriteBaseline(ResourceLocation{}); });
}

struct RawDamage {
    std::string name;
    std::string file;
    std::function<void(std::string&)> damage;
};

class RawResourceDamageTest : public ResourceFolderTest,
                              public testing::WithParamInterface<RawDamage> {};

// The damaged bytes replace the copy. Any file other than the baseline is the ZP5Ki master, so
// that master is the one loaded.
TEST_P(RawResourceDamageTest, IsRefused) {
    std::string bytes = readText(file(GetParam().file));
    GetParam().damage(bytes);
    writeText(file(GetParam().file), bytes);
    if (GetParam().file == kiBaselineFile) {
        expectMissingBaseline([&] { loadKiWriteBaseline(location()); });
    } else {
        expectMissingBaseline([&] { loadCompanyMaster(RadioModel::zp5ki, location()); });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RawResourceDamageTest,
    testing::Values(RawDamage{"BaselineOneByteShort", kiBaselineFile,
                              [](std::string& bytes) { bytes.pop_back(); }},
                    RawDamage{"BaselineOneByteLong", kiBaselineFile,
                              [](std::string& bytes) { bytes.push_back('\0'); }},
                    RawDamage{"BaselineOneByteChanged", kiBaselineFile,
                              [](std::string& bytes) { bytes[85300] ^= 0x01; }},
                    RawDamage{"MasterOneByteChanged", kiMasterFile,
                              [](std::string& bytes) { bytes[148] ^= 0x01; }},
                    RawDamage{"MasterEmpty", kiMasterFile,
                              [](std::string& bytes) { bytes.clear(); }}),
    [](const auto& info) { return info.param.name; });

struct TextCase {
    std::string name;
    /// The stored text made from the committed one-line Base64 text (without its line end).
    std::function<std::string(const std::string&)> text;
    bool accepted;
};

class StoredMasterTextTest : public ResourceFolderTest,
                             public testing::WithParamInterface<TextCase> {};

// Trailing CR and LF are stripped first, so each case builds on the bare Base64 line. An accepted
// text must decode to the same master as the application's own resource.
TEST_P(StoredMasterTextTest, AcceptsOnlyOneLineOfBase64) {
    std::string line = readText(file(zp5kMasterFile));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    writeText(file(zp5kMasterFile), GetParam().text(line));
    if (GetParam().accepted) {
        EXPECT_EQ(loadCompanyMaster(RadioModel::zp5k, location()),
                  loadCompanyMaster(RadioModel::zp5k));
    } else {
        expectMissingBaseline([&] { loadCompanyMaster(RadioModel::zp5k, location()); });
    }
}

// Breaks the line into pieces of at most 76 characters, each followed by "\n"; a 200-character
// line becomes pieces of 76, 76 and 48. Such text is refused, because the stored master must be
// one line.
std::string wrappedAt76(const std::string& line) {
    std::string wrapped;
    for (std::size_t i = 0; i < line.size(); i += 76) {
        wrapped += line.substr(i, 76) + "\n";
    }
    return wrapped;
}

// Blanks and line ends around the line are accepted. A foreign character inside it, a cut, or an
// empty text is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMasterTextTest,
    testing::Values(
        TextCase{"Bare", [](const std::string& line) { return line; }, true},
        TextCase{"TrailingLineEnd", [](const std::string& line) { return line + "\n"; }, true},
        TextCase{"BlanksAndCRLFAround",
                 [](const std::string& line) { return " \t\r\n" + line + "\r\n\n"; }, true},
        TextCase{"WrappedAt76Characters", wrappedAt76, false},
        TextCase{"ForeignCharacterInside",
                 [](const std::string& line) { return line.substr(0, 40) + "*" + line.substr(41); },
                 false},
        TextCase{"CutShort", [](const std::string& line) { return line.substr(0, 4000); }, false},
        TextCase{"Empty", [](const std::string&) { return std::string(); }, false}),
    [](const auto& info) { return info.param.name; });

// The shorter and longer images are valid Base64 over valid deflate streams, so only their
// inflated length differs from the master's.
TEST_F(ResourceFolderTest, StreamsThatInflateToAnotherSizeAreRefused) {
    const Bytes master = loadCompanyMaster(RadioModel::zp5k);
    Bytes shorter(master.begin(), master.end() - 1);
    Bytes longer = master;
    longer.push_back(0xFF);
    for (const Bytes& image : {shorter, longer}) {
        writeText(file(zp5kMasterFile), base64(deflateRaw(image)) + "\n");
        expectMissingBaseline([&] { loadCompanyMaster(RadioModel::zp5k, location()); });
    }
    // The same image through this test's own encoder is accepted, so the refusals above are the
    // sizes' doing.
    writeText(file(zp5kMasterFile), base64(deflateRaw(master)) + "\n");
    EXPECT_EQ(loadCompanyMaster(RadioModel::zp5k, location()), master);
}

// Only unbroken groups of four characters, with '=' padding at the very end, are decoded, and the
// empty text decodes to nothing. Line ends, blanks, an incomplete group, misplaced padding and
// foreign characters give no value.
TEST(Base64, DecodesOnlyStrictText) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"", ""},       {"QQ==", "A"},  {"QUI=", "AB"},   {"QUJD", "ABC"},
        {"QUJD\n", {}}, {"QU\nJD", {}}, {"QU JD", {}},    {"QUJ", {}},
        {"Q===", {}},   {"=QUJ", {}},   {"QQ==QUJD", {}}, {"QUJ-", {}},
    };
    for (const auto& [text, expected] : cases) {
        const auto decoded = decodeBase64(text);
        if (expected) {
            ASSERT_TRUE(decoded.has_value()) << text;
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *expected) << text;
        } else {
            EXPECT_FALSE(decoded.has_value()) << text;
        }
    }
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
