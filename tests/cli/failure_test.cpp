// Every error the program can meet has one text and one exit status, and the published statuses
// never change.

#include "cli/failure.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <CLI/Error.hpp>
#include <filesystem>

#include "formats/csv_error.hpp"
#include "formats/file_reading.hpp"
#include "formats/json_encoding_error.hpp"
#include "formats/plan_decoding_error.hpp"
#include "formats/rcd_error.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/pending_record_error.hpp"

namespace ferrolink::cli {
namespace {

// Each exception kind must map to its ExitCode, and the Failure text must be exactly the
// exception's what().
TEST(FailureTest, EachErrorKindHasItsStatusAndItsOwnText) {
    using E = NorixSerialError;
    // exception_ptr is used because it is the form failureOf receives from a catch(...) in the
    // program. Several kinds share one code, for example cable for both open and configure
    // failures.
    const std::pair<std::exception_ptr, ExitCode> cases[] = {
        {std::make_exception_ptr(E::openFailed("Permission denied")), ExitCode::cable},
        {std::make_exception_ptr(E::configureFailed("Input/output error")), ExitCode::cable},
        {std::make_exception_ptr(E::noConnectionReply()), ExitCode::radio},
        {std::make_exception_ptr(E::identityFailed()), ExitCode::radio},
        {std::make_exception_ptr(E::wrongModel("ZP5K", "x")), ExitCode::radio},
        {std::make_exception_ptr(E::blockReadFailed(0x200)), ExitCode::radio},
        {std::make_exception_ptr(E::invalidRadioImage()), ExitCode::radio},
        {std::make_exception_ptr(RCDError::missingChannels(31)), ExitCode::radio},
        {std::make_exception_ptr(E::writePreparationFailed("x")), ExitCode::writeStopped},
        {std::make_exception_ptr(E::writeBlockFailed(694, "x")), ExitCode::writeStopped},
        {std::make_exception_ptr(E::readBackMismatch("D1: x")), ExitCode::verificationMismatch},
        {std::make_exception_ptr(E::missingWriteBaseline()), ExitCode::file},
        {std::make_exception_ptr(JSONEncodingError::invalidText()), ExitCode::file},
        {std::make_exception_ptr(CSVError::malformed(3)), ExitCode::invalidFile},
        {std::make_exception_ptr(PlanDecodingError::invalidJSON(4)), ExitCode::invalidFile},
        {std::make_exception_ptr(PendingRecordError::malformed("r.json", "model")),
         ExitCode::invalidFile},
        {std::make_exception_ptr(UsageError("--port twice")), ExitCode::usage},
        {std::make_exception_ptr(CLI::RequiredError("--port")), ExitCode::usage},
        {std::make_exception_ptr(std::logic_error("bug")), ExitCode::internal},
    };
    // The expected text is found by rethrowing each stored exception. Every exception in the table
    // derives from std::exception, so what is always set.
    for (const auto& [error, code] : cases) {
        std::string what;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        }
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(failureOf(error), (Failure{code, what}));
    }
}

// A read of a path that cannot exist must give status 7, with the OS text followed by the path in
// brackets.
TEST(FailureTest, FileErrorsCarryThePlatformsTextAndThePath) {
    try {
        readFileText("/nonexistent/plan.csv", 100);
        // Reached only if readFileText returns without throwing, which would itself be a failure.
        FAIL() << "read";
    } catch (...) {
        // std::current_exception inside catch(...) yields the same kind of exception_ptr the
        // program hands to failureOf.
        EXPECT_EQ(failureOf(std::current_exception()),
                  (Failure{ExitCode::file,
                           "cannot open file: No such file or directory [/nonexistent/plan.csv]"}));
    }
    // An exception that is not a std::exception, here an int, has no text to compare, so only its
    // code, internal, is checked.
    EXPECT_EQ(failureOf(std::make_exception_ptr(42)).code, ExitCode::internal);
}

// The numbers in this table are the published exit statuses that scripts rely on, pinned value by
// value.
TEST(FailureTest, PublishedStatusesNeverChange) {
    const std::pair<ExitCode, int> published[] = {
        {ExitCode::success, 0},
        {ExitCode::internal, 1},
        {ExitCode::usage, 2},
        {ExitCode::cable, 3},
        {ExitCode::radio, 4},
        {ExitCode::writeStopped, 5},
        {ExitCode::verificationMismatch, 6},
        {ExitCode::file, 7},
        {ExitCode::invalidFile, 8},
        {ExitCode::planIssues, 9},
        {ExitCode::readBackFailed, 10},
        {ExitCode::outputLost, 11},
        {ExitCode::notConfirmed, 12},
    };
    // Checking the size first with ASSERT stops the loop from indexing past the end of
    // exitCodeMeanings.
    ASSERT_EQ(exitCodeMeanings().size(), std::size(published));
    for (std::size_t index = 0; index < std::size(published); ++index) {
        // The meanings must be listed in the same order as the statuses, from 0 to 12.
        EXPECT_EQ(exitCodeMeanings()[index].code, published[index].first);
        EXPECT_EQ(exitStatus(published[index].first), published[index].second);
    }
}

TEST(FailureTest, TheManualPageListsEveryStatusAsTheHelpDoes) {
    // The manual page is read from the source tree with a limit of 1 << 20 bytes, which is 1 MiB.
    const std::string page = readFileText(
        std::filesystem::path(FERROLINK_SOURCE_DIR) / "cli" / "ferrolink-cli.1", 1 << 20);
    const std::string help = exitCodeHelp();
    for (const auto& [code, meaning] : exitCodeMeanings()) {
        const std::string number = std::to_string(exitStatus(code));
        // Each status must appear as a roff .TP/.B entry: the number on its own line, then the
        // exact meaning on the next.
        EXPECT_THAT(page,
                    testing::HasSubstr(".TP\n.B " + number + "\n" + std::string(meaning) + "\n"));
        // The help text only needs each number followed by the first 20 characters of its meaning.
        EXPECT_THAT(help,
                    testing::HasSubstr("  " + number + " " + std::string(meaning).substr(0, 20)));
    }
}

}  // namespace
}  // namespace ferrolink::cli
