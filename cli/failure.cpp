/*
 * Turns any exception the program can raise into a Failure: the exit status it gives and the text
 * the user reads. failureOf rethrows the captured exception and catches it by type, with
 * serial-link errors further sorted by their kind through codeOf. Anything no specific clause
 * takes falls to the std::exception or catch-all handler as an internal fault. exitCodeMeanings
 * holds the table of statuses and meanings once, and exitCodeHelp renders it for the footer of
 * every command's help.
 */
#include "cli/failure.hpp"

#include <CLI/Error.hpp>
#include <filesystem>
#include <new>

#include "cli/text_wrap.hpp"
#include "formats/csv_error.hpp"
#include "formats/json_encoding_error.hpp"
#include "formats/plan_decoding_error.hpp"
#include "formats/rcd_error.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/backup_file_error.hpp"
#include "programming/pending_record_error.hpp"
#include "records/input_file_error.hpp"

namespace ferrolink::cli {

namespace {

// Sorts serial-link errors by where they stopped: opening or configuring the port is a cable
// fault, a failure while reading or identifying the radio is a radio fault, a failure while
// preparing or sending the write stops it, a differing read-back is a mismatch, and a missing
// write baseline is a file fault.
ExitCode codeOf(const NorixSerialError& error) {
    using Kind = NorixSerialError::Kind;
    switch (error.kind()) {
        case Kind::openFailed:
        case Kind::configureFailed:
            return ExitCode::cable;
        case Kind::wrongModel:
        case Kind::blockReadFailed:
        case Kind::noConnectionReply:
        case Kind::identityFailed:
        case Kind::invalidRadioImage:
            return ExitCode::radio;
        case Kind::writePreparationFailed:
        case Kind::writeBlockFailed:
            return ExitCode::writeStopped;
        case Kind::readBackMismatch:
            return ExitCode::verificationMismatch;
        case Kind::missingWriteBaseline:
            return ExitCode::file;
    }
    // Reached only for a kind value outside the listed enumerators, since every case above
    // returns.
    return ExitCode::internal;
}

/// The platform's text without the library's "filesystem error: " preamble.
std::string fileErrorText(const std::filesystem::filesystem_error& error) {
    // The preamble is cut only when the text begins with it; any other text passes unchanged.
    std::string text = error.what();
    constexpr std::string_view preamble = "filesystem error: ";
    if (text.starts_with(preamble)) {
        text.erase(0, preamble.size());
    }
    return text;
}

}  // namespace

const std::vector<ExitCodeMeaning>& exitCodeMeanings() {
    // Built on the first call and kept for the life of the program; the entries are in number
    // order, so exitCodeHelp prints them in that order.
    static const std::vector<ExitCodeMeaning> meanings{
        {ExitCode::success, "success"},
        {ExitCode::internal, "unexpected failure of the program"},
        {ExitCode::usage, "the command line is not valid"},
        {ExitCode::cable,
         "the cable could not be opened or configured, or another program is using it"},
        {ExitCode::radio,
         "the radio did not answer, stopped answering, is not the radio expected or holds no "
         "valid image; nothing was written"},
        {ExitCode::writeStopped, "writing stopped before all blocks were acknowledged"},
        {ExitCode::verificationMismatch,
         "the write completed, but the power-cycle read-back did not match it"},
        {ExitCode::file,
         "a file could not be read or written, or a resource of the installation is missing"},
        {ExitCode::invalidFile,
         "a plan file, record or radio image file is not valid, or has changed since it was "
         "recorded"},
        {ExitCode::planIssues, "a plan has validation issues"},
        {ExitCode::readBackFailed,
         "the write completed, but the power-cycled radio could not be read back to verify it; "
         "the write still awaits verification"},
        {ExitCode::outputLost,
         "the work was done, but standard output or standard error could not be written; what "
         "was printed there is lost"},
        {ExitCode::notConfirmed, "the restore was not confirmed; nothing was written"},
    };
    return meanings;
}

std::string exitCodeHelp() {
    std::string text = wrapped(
        "Exit status (with several cables or files, that of the first one in the order given "
        "that failed):");
    for (const auto& [code, meaning] : exitCodeMeanings()) {
        // Numbers right-aligned in two columns, the meanings in one.
        const std::string number = std::to_string(exitStatus(code));
        // One-digit numbers get three leading spaces and two-digit ones two, so 1 becomes "   1 "
        // and 12 becomes "  12 ": five characters either way, and every meaning starts in the same
        // column.
        text += wrapped(
            std::string(number.size() < 2 ? 3 : 2, ' ') + number + " " + std::string(meaning), 79,
            5);
    }
    return text;
}

Failure failureOf(std::exception_ptr error) {
    try {
        // The first catch clause whose type matches wins, so the std::exception and catch-all
        // clauses must stay last or they would take errors meant for the specific ones.
        std::rethrow_exception(error);
    } catch (const NorixSerialError& e) {
        return {codeOf(e), e.what()};
    } catch (const RCDError& e) {
        // An image read from the radio that does not hold its 32 records.
        return {ExitCode::radio, e.what()};
    } catch (const CSVError& e) {
        return {ExitCode::invalidFile, e.what()};
    } catch (const PlanDecodingError& e) {
        return {ExitCode::invalidFile, e.what()};
    } catch (const PendingRecordError& e) {
        return {ExitCode::invalidFile, e.what()};
    } catch (const BackupFileError& e) {
        return {ExitCode::invalidFile, e.what()};
    } catch (const records::InputFileError& e) {
        return {ExitCode::invalidFile, e.what()};
    } catch (const records::DifferentModelsError& e) {
        // Files of different models given together are a problem of the command line, not of any
        // one file.
        return {ExitCode::usage, e.what()};
    } catch (const JSONEncodingError& e) {
        return {ExitCode::file, e.what()};
    } catch (const std::filesystem::filesystem_error& e) {
        // Uses the platform's text without the library's preamble.
        return {ExitCode::file, fileErrorText(e)};
    } catch (const UsageError& e) {
        return {ExitCode::usage, e.what()};
    } catch (const CLI::ParseError& e) {
        return {ExitCode::usage, e.what()};
    } catch (const std::bad_alloc&) {
        // Gets a fixed text instead of the exception's own description.
        return {ExitCode::internal, "Not enough memory."};
    } catch (const std::exception& e) {
        return {ExitCode::internal, e.what()};
    } catch (...) {
        return {ExitCode::internal, "An unknown error occurred."};
    }
}

}  // namespace ferrolink::cli
