/*
 * Derives where each radio stands from its event history and rolls a fleet's states into counts
 * and one summary line. statusOf finds the latest read and the latest write by scanning backward,
 * then scans forward for the report that verifies that write; from the two it picks the state and
 * the kind of the latest write. summarize runs statusOf once per radio and counts the states, and
 * summaryLine renders those counts.
 */
#include "records/radio_status.hpp"

#include <algorithm>

namespace ferrolink::records {

namespace {

/// The latest event of `kind`, or none.
const RecordEvent* latest(const RadioHistory& radio, RecordEventKind kind) {
    // Scanning from the end makes the first match the latest event, as the events are in time
    // order. The pointer points into radio.events and stays valid only while that history does.
    const auto found =
        std::find_if(radio.events.rbegin(), radio.events.rend(),
                     [kind](const RecordEvent& event) { return event.kind == kind; });
    return found == radio.events.rend() ? nullptr : &*found;
}

// For example, counted(1, "radio", "radios") gives "1 radio" and counted(0, …) gives "0 radios".
std::string counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

RadioStatus statusOf(const RadioHistory& radio) {
    RadioStatus status;
    if (const RecordEvent* read = latest(radio, RecordEventKind::read)) {
        status.lastRead = read->time;
    }
    const RecordEvent* write = latest(radio, RecordEventKind::write);
    if (write) {
        status.lastWrite = write->time;
    }
    const RecordEvent* verification = nullptr;
    // The events are in time order: the last report that verifies the latest write wins.
    for (const RecordEvent& event : radio.events) {
        if (event.kind != RecordEventKind::verification) {
            continue;
        }
        // A report counts when there is no write on record, when it is no earlier than the latest
        // write, or when it names that write's before-backup. Example: for a write at 10:00 from
        // backup B, a report made at 09:00 that names B counts; one made at 09:00 that names A
        // does not.
        if (!write || event.time >= write->time || event.beforeBackup == write->beforeBackup) {
            verification = &event;
        }
    }
    if (verification) {
        status.state = VerificationState::verified;
        status.verifiedAt = verification->time;
        status.report = verification->record;
    } else if (write) {
        status.state = VerificationState::writtenNotVerified;
    }
    // The write the state is of: the pending write, unless the report is of another write.
    if (write && (!verification || verification->beforeBackup == write->beforeBackup)) {
        status.lastWriteKind = write->writeKind;
        if (write->writeKind == WriteKind::restore) {
            status.restoredBackup = write->restoredBackup;
        }
    } else if (verification) {
        status.lastWriteKind = verification->writeKind;
    }
    return status;
}

std::string_view stateName(VerificationState state) {
    switch (state) {
        case VerificationState::verified:
            return "verified";
        case VerificationState::writtenNotVerified:
            return "not verified";
        case VerificationState::readOnly:
            return "read only";
    }
    // Reached only for a value outside the enumerators; it gives an empty name.
    return {};
}

std::string_view writeKindName(WriteKind kind) {
    return kind == WriteKind::restore ? "restore" : "program";
}

FleetSummary summarize(const FleetLedger& ledger) {
    FleetSummary summary;
    summary.radios = ledger.radios.size();
    for (const RadioHistory& radio : ledger.radios) {
        switch (statusOf(radio).state) {
            case VerificationState::verified:
                ++summary.verified;
                break;
            case VerificationState::writtenNotVerified:
                summary.notVerified.push_back(radio.serial);
                break;
            case VerificationState::readOnly:
                ++summary.readOnly;
                break;
        }
    }
    // This counts the ledger's problems, not radios, so one radio can add several.
    summary.damagedFiles = ledger.problems.size();
    return summary;
}

std::string summaryLine(const FleetSummary& summary) {
    // With 12 unverified radios, the first 10 serials are named in ledger order, followed by " and
    // 2 more".
    static constexpr std::size_t namedAtMost = 10;
    std::string line = counted(summary.radios, "radio", "radios") + ": " +
                       std::to_string(summary.verified) + " verified, " +
                       std::to_string(summary.notVerified.size()) + " written and not verified";
    if (!summary.notVerified.empty()) {
        line += " (";
        const std::size_t named = std::min(summary.notVerified.size(), namedAtMost);
        for (std::size_t i = 0; i < named; ++i) {
            line += (i == 0 ? "" : ", ") + summary.notVerified[i];
        }
        if (summary.notVerified.size() > named) {
            line += " and " + std::to_string(summary.notVerified.size() - named) + " more";
        }
        line += ")";
    }
    line += ", " + std::to_string(summary.readOnly) + " read only; " +
            counted(summary.damagedFiles, "damaged file", "damaged files");
    return line;
}

}  // namespace ferrolink::records
