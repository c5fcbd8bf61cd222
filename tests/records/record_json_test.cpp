/*
 * Tests readRecordMembers, which reads a record's top-level JSON members into decoded scalars and
 * reports an error text when it refuses. The reader must accept exactly the texts that a strict
 * parser accepts as an object. It must also refuse every truncated prefix of a real manifest. The
 * reads helper wraps the call and keeps only whether it succeeded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "records/record_json.hpp"
#include "records_fixture.hpp"
#include "support/fleet_folder.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::records {
namespace {

bool reads(std::string_view text) {
    RecordMembers members;
    std::string error;
    return readRecordMembers(text, members, error);
}

TEST(RecordJSON, KeepsTheTopLevelScalarsDecoded) {
    RecordMembers members;
    std::string error;
    ASSERT_TRUE(readRecordMembers(
        R"( {"a": "x\"\\\/\n\u00e9\ud83d\ude00", "b": -12, "c": 1.5, "d": true, "e": null,
            "f": [1, {"g": "h"}], "b2": 99999999999999999999, "a": "last"} )",
        members, error))
        << error;
    // When a key appears twice, the later value wins, so "a" holds "last" rather than the escaped
    // string.
    EXPECT_EQ(std::get<std::string>(members.scalars.at("a")), "last");
    EXPECT_EQ(std::get<std::int64_t>(members.scalars.at("b")), -12);
    // A fraction such as 1.5, and an integer too large for int64 such as b2, are both kept as
    // null. Arrays and members nested inside them are not kept as top-level scalars.
    EXPECT_EQ(members.scalars.at("c"), RecordScalar(nullptr));
    EXPECT_EQ(members.scalars.at("d"), RecordScalar(true));
    EXPECT_EQ(members.scalars.at("b2"), RecordScalar(nullptr));
    EXPECT_FALSE(members.scalars.contains("f"));
    EXPECT_FALSE(members.scalars.contains("g"));
    ASSERT_TRUE(readRecordMembers(R"({"s": "x\"\\\/\n\u00e9\ud83d\ude00"})", members, error));
    EXPECT_EQ(std::get<std::string>(members.scalars.at("s")), "x\"\\/\n\u00e9\U0001F600");
}

TEST(RecordJSON, AcceptsExactlyWhatAStrictJSONParserAccepts) {
    const char* cases[] = {
        "{}",
        " { } ",
        "[]",
        "\"text\"",
        "1",
        "{\"a\":1}x",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{\"a\":01}",
        "{\"a\":-}",
        "{\"a\":1.}",
        "{\"a\":1e}",
        "{\"a\":.5}",
        "{\"a\":+1}",
        "{\"a\":[1,]}",
        "{\"a\":[1 2]}",
        "{\"a\":tru}",
        "{\"a\":\"\\x\"}",
        "{\"a\":\"\\u12\"}",
        "{\"a\":\"\\udc00\"}",
        "{\"a\":\"\\ud800x\"}",
        "{\"a\":\"\t\"}",
        "{\"a\":\"\xC3\"}",
        "{\"a\":\"\xC0\x80\"}",
        "{\"a\":\"\xED\xA0\x80\"}",
        "{\"a\":\"\xF4\x90\x80\x80\"}",
        "{\"a\":\"\xE2\x82\xAC\"}",
        "{\"a\":1e+5,\"b\":-0.0E-2}",
        "",
        " ",
        "{\"a\":1}{",
        "{\"a\":{\"b\":[[[]]]}}",
        "\xEF\xBB\xBF{}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The expected result for each case comes from nlohmann::json: a text should be read only
        // when it parses and its top level is an object. This covers trailing text, bad numbers,
        // bad escapes, lone surrogates, invalid UTF-8 and a byte-order mark.
        const bool object = nlohmann::json::accept(text) && nlohmann::json::parse(text).is_object();
        EXPECT_EQ(reads(text), object);
    }
    // Valid JSON nested 65 arrays deep is still refused, so the reader limits nesting depth.
    EXPECT_FALSE(reads(std::string(65, '[') + std::string(65, ']')));
}

TEST(RecordJSON, EveryCutOfARealManifestIsRefused) {
    test_support::TempFolder folder;
    test_support::FleetFolder fleet(folder.path());
    const std::string manifest =
        test_fixture::contentsOf(fleet.read(RadioModel::zp5ki, "KI0000001").manifestURL);
    ASSERT_TRUE(reads(manifest));
    for (std::size_t size = 0; size < manifest.size(); ++size) {
        // Whole up to its closing brace; what follows it is a line feed.
        const bool whole = size > manifest.rfind('}');
        ASSERT_EQ(reads(std::string_view(manifest).substr(0, size)), whole) << size;
    }
}

}  // namespace
}  // namespace ferrolink::records
