/*
 * Tests PlanFile. It picks CSV or JSON by the file's extension, names the converted file, and
 * reads plans in either format back as they were written. It normalises partial plans and throws
 * one error type per failure: CSVError, PlanDecodingError or filesystem_error. Only regular files
 * are opened, and symbolic links are followed.
 */
#include "formats/plan_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "formats/csv_error.hpp"
#include "formats/file_kind_error.hpp"
#include "formats/plan_decoding_error.hpp"
#include "model/company_standard.hpp"
#include "model/plan_normalization.hpp"
#include "support/non_regular_files.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::PlanFile {
namespace {

namespace fs = std::filesystem;

TEST(PlanFileTest, FormatAndConvertedNameFollowTheExtension) {
    // Only a final .csv, in any case, means CSV; everything else, including no extension and
    // .csv.bak, is JSON. A CSV converts to name.ferrolink.json. A JSON file converts to name.csv
    // with .ferrolink.json or .json removed, and plan.csv.bak just gains .csv.
    const std::tuple<const char*, Format, const char*> cases[] = {
        {"/p/Norix Radio Plan.csv", Format::csv, "/p/Norix Radio Plan.ferrolink.json"},
        {"/p/plan.CSV", Format::csv, "/p/plan.ferrolink.json"},
        {"/p/Norix Radio Plan.ferrolink.json", Format::json, "/p/Norix Radio Plan.csv"},
        {"/p/plan.JSON", Format::json, "/p/plan.csv"},
        {"/p/plan", Format::json, "/p/plan.csv"},
        {"plan.csv.bak", Format::json, "plan.csv.bak.csv"},
    };
    for (const auto& [path, format, converted] : cases) {
        EXPECT_EQ(formatOf(path), format) << path;
        EXPECT_EQ(convertedPath(path), fs::path(converted)) << path;
    }
}

TEST(PlanFileTest, ReadsWhatItWritesInBothFormats) {
    test_support::TempFolder folder;
    auto plan = CompanyStandard::applying(normalized({}));
    plan[3].name = "Yard, \"North\"";
    const WallTime saved = std::chrono::sys_days{std::chrono::year{2026} / 12 / 3};
    // CSV holds no radio model, so it reads back with none; the JSON file keeps the ZP5Ki it was
    // written with.
    for (const auto& [name, model] :
         {std::pair{"a.csv", std::optional<RadioModel>{}},
          std::pair{"a.ferrolink.json", std::optional{RadioModel::zp5ki}}}) {
        const fs::path path = folder.path() / name;
        std::ofstream(path) << text(formatOf(path), plan, RadioModel::zp5ki, saved);
        EXPECT_EQ(read(path), (Contents{plan, model})) << name;
    }
}

TEST(PlanFileTest, NormalisesAPartialPlan) {
    test_support::TempFolder folder;
    const fs::path path = folder.path() / "short.csv";
    // The first line is taken as the header whatever it says. Channel 5 lands at index 4 and the
    // rest stay blank.
    std::ofstream(path) << "header\n\n5,\"Five\",464.5,464.5,Analog,None,None,1,1,\"\",Low,false\n";
    const auto contents = read(path);
    ASSERT_EQ(contents.channels.size(), 32u);
    EXPECT_EQ(contents.channels[4].name, "Five");
    EXPECT_EQ(contents.channels[0], Channel::blank(1));
}

TEST(PlanFileTest, ErrorsOfEachKind) {
    test_support::TempFolder folder;
    const fs::path csv = folder.path() / "bad.csv";
    // Row 3 counts the header and skips the blank line, and it fails on the lower-case digital.
    std::ofstream(csv) << "header\n\n1,\"A\",464.5,464.5,Digital,None,None,1,1,\"\",Low,true\n"
                          "2,\"B\",464.5,464.5,digital,None,None,1,1,\"\",Low,true\n";
    try {
        read(csv);
        ADD_FAILURE() << "read";
    } catch (const CSVError& error) {
        // Through read, the message ends straight after "is not valid" with a full stop.
        EXPECT_STREQ(error.what(), "CSV row 3 is not valid.");
    }
    const fs::path json = folder.path() / "bad.ferrolink.json";
    // A cut-off JSON file raises the decoder's error, not a filesystem one.
    std::ofstream(json) << "{\"channels\": [";
    EXPECT_THROW(read(json), PlanDecodingError);
    EXPECT_THROW(read(folder.path() / "missing.csv"), fs::filesystem_error);
    EXPECT_THROW(read(folder.path()), fs::filesystem_error);
}

/// A FIFO would block the open for ever and a device could be read without end or with effects:
/// neither is opened, and the read fails at once.
TEST(PlanFileTest, OnlyARegularFileIsRead) {
    test_support::TempFolder folder;
    // Each kind the helper makes must fail with notRegular, with a message in the filesystem_error
    // form that names the path.
    for (const auto& odd : test_support::makeNonRegularFiles(folder.path(), "plan.csv")) {
        try {
            read(odd.path);
            ADD_FAILURE() << odd.kind << " read";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), FileKindError::notRegular) << odd.kind;
            EXPECT_EQ(std::string(error.what()),
                      "filesystem error: cannot open file: Not a regular file [" +
                          odd.path.string() + "]");
        }
    }
    // A folder named like a plan fails with is_a_directory instead of notRegular.
    fs::create_directory(folder.path() / "plans.csv");
    try {
        read(folder.path() / "plans.csv");
        ADD_FAILURE() << "folder read";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
    }
    // A symbolic link to a plan is followed.
    const fs::path plan = folder.path() / "plan.csv";
    std::ofstream(plan) << "header\n";
    fs::create_symlink(plan, folder.path() / "link.csv");
    // The link reads the same plan as its target.
    EXPECT_EQ(read(folder.path() / "link.csv"), read(plan));
}

}  // namespace
}  // namespace ferrolink::PlanFile
