#include "cli/radio_run.hpp"

#include <exception>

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
        case Step::record:
            return "record";
        case Step::verify:
            return "verify";
    }
    return "read";
}

void readStep(RadioRun& run, const LinkContext& link) {
    attempt(run, Step::read,
            [&] { run.before = NorixSerialReader::readRadio(run.port, run.model, link); });
}

void writeStep(RadioRun& run, ChannelAnnounceMode channelAnnounce, const LinkContext& link) {
    attempt(run, Step::write, [&] {
        run.pending = NorixSerialReader::writeCompanyConfiguration(run.port, run.before.value(),
                                                                   channelAnnounce, link);
    });
    attempt(run, Step::record, [&] {
        run.record = NorixSerialReader::savePendingVerification(*run.pending, run.port, link);
    });
}

void verifyStep(RadioRun& run, const LinkContext& link) {
    attempt(run, Step::verify, [&] {
        run.verified = NorixSerialReader::verifyCompanyWrite(run.port, run.pending.value(), link);
    });
}

}  // namespace ferrolink::cli
