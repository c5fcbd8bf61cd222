#include "cli/radio_run.hpp"

#include <exception>

#include "formats/record_file.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "programming/pending_record.hpp"

namespace ferrolink::cli {

namespace {

/// Runs `step` unless the run has already failed, noting a failure as `which`.
template <typename Action>
void attempt(RadioRun& run, Step which, Action&& step) {
    if (run.failure) {
        return;
    }
    try {
        step();
    } catch (...) {
        run.failure = failureOf(std::current_exception());
        run.failedStep = which;
    }
}

}  // namespace

std::string_view stepName(Step step) {
    switch (step) {
        case Step::read:
            return "read";
        case Step::write:
            return "write";
        case Step::verify:
            return "verify";
    }
    return "read";
}

void readStep(RadioRun& run, const LinkContext& link) {
    std::string otherModel;
    attempt(run, Step::read, [&] {
        try {
            // A restore reads a radio whatever its image holds: a stopped write may have left it
            // undecodable.
            run.before = NorixSerialReader::readRadio(
                run.port, run.model, link,
                run.restoring.empty() ? NorixSerialReader::ImageCheck::radioImage
                                      : NorixSerialReader::ImageCheck::none);
        } catch (const NorixSerialError& error) {
            if (error.kind() == NorixSerialError::Kind::wrongModel) {
                otherModel = error.detectedModel();
            }
            throw;
        }
    });
    // The radio's own text names what it is; the command line also says how to choose it. A
    // restore's model is its backup's.
    if (run.failure && run.failedStep == Step::read && !otherModel.empty() &&
        run.restoring.empty()) {
        run.failure->text += " It identifies as a " + otherModel +
                             ": run the command again with --model " + otherModel + ".";
    }
}

RadioWrite companyWrite(ChannelAnnounceMode channelAnnounce) {
    return [channelAnnounce](const std::string& port, const NorixLiveReadResult& before,
                             const LinkContext& link) {
        return NorixSerialReader::writeCompanyConfiguration(port, before, channelAnnounce, link);
    };
}

void writeStep(RadioRun& run, const RadioWrite& write, const LinkContext& link,
               const std::filesystem::path& fallbackFolder) {
    attempt(run, Step::write, [&] { run.pending = write(run.port, run.before.value(), link); });
    if (run.failure) {
        return;
    }
    recordStep(run, fallbackFolder, [&](const std::filesystem::path& folder) {
        return NorixSerialReader::savePendingVerification(*run.pending, run.port, link, folder);
    });
}

void recordStep(RadioRun& run, const std::filesystem::path& fallbackFolder,
                const RecordSaver& save) {
    try {
        run.record = save({});
        return;
    } catch (...) {
        run.recordFailure = failureOf(std::current_exception());
    }
    if (fallbackFolder.empty()) {
        return;
    }
    try {
        createRecordFolder(fallbackFolder);
        run.record = save(fallbackFolder);
    } catch (...) {
        run.recordFailure->text +=
            "\nNor in the fallback folder: " + failureOf(std::current_exception()).text;
    }
}

void verifyStep(RadioRun& run, const LinkContext& link) {
    attempt(run, Step::verify, [&] {
        run.verified = NorixSerialReader::verifyCompanyWrite(run.port, run.pending.value(), link);
    });
    // After a completed write, a radio that cannot be read back is not "nothing was written".
    if (run.failure && run.failedStep == Step::verify && run.failure->code == ExitCode::radio) {
        run.failure->code = ExitCode::readBackFailed;
    }
}

}  // namespace ferrolink::cli
