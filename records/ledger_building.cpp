#include "records/ledger_building.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "records/folder_scan.hpp"
#include "records/identity_fields.hpp"
#include "records/parallel_work.hpp"
#include "records/record_document.hpp"

namespace ferrolink::records {

namespace {

namespace fs = std::filesystem;

LedgerProblem problemOf(LedgerProblemKind kind, const ScannedFile& file, std::string detail) {
    return {kind, file.path, std::move(detail), {}, {}, file.modified};
}

/// The problems a file shows by its name and mode alone: a writable record, an image without its
/// record, a record without its image.
void addPairingProblems(const ScannedFile& file, const std::unordered_set<std::string>& present,
                        std::vector<LedgerProblem>& problems) {
    if (file.writable) {
        problems.push_back(problemOf(LedgerProblemKind::writableRecord, file,
                                     "can be written to; record files are read-only"));
    }
    const std::string partner = partnerName(file.name);
    if (present.contains((file.path.parent_path() / partner).native())) {
        return;
    }
    switch (file.name.kind) {
        case RecordFileKind::backupImage:
            problems.push_back(problemOf(LedgerProblemKind::unfinishedBackup, file,
                                         "raw image without its manifest " + partner));
            break;
        case RecordFileKind::pendingTarget:
        case RecordFileKind::reportTarget:
            problems.push_back(problemOf(LedgerProblemKind::targetWithoutRecord, file,
                                         "target copy without its record " + partner));
            break;
        default:
            problems.push_back(
                problemOf(LedgerProblemKind::imageMissing, file, partner + " is not there"));
            break;
    }
}

int kindOrder(RecordEventKind kind) {
    return static_cast<int>(kind);
}

bool earlier(const RecordEvent& a, const RecordEvent& b) {
    return std::tuple(a.time, kindOrder(a.kind), a.record) <
           std::tuple(b.time, kindOrder(b.kind), b.record);
}

bool touchedSince(const RadioHistory& radio, WallTime since) {
    return std::any_of(radio.events.begin(), radio.events.end(),
                       [&](const RecordEvent& event) { return event.time >= since; });
}

}  // namespace

FleetLedger buildFleetLedger(const std::vector<std::filesystem::path>& folders,
                             const LedgerOptions& options) {
    FolderScan scan = scanRecordFolders(folders);
    FleetLedger ledger;
    ledger.problems = std::move(scan.problems);

    std::unordered_set<std::string> present;
    std::vector<const ScannedFile*> documents;
    for (const ScannedFile& file : scan.files) {
        present.insert(file.path.native());
        if (isRecordDocument(file.name.kind)) {
            documents.push_back(&file);
        }
    }
    for (const ScannedFile& file : scan.files) {
        addPairingProblems(file, present, ledger.problems);
    }

    // Reading the records is most of the work: it runs on the machine's cores.
    std::vector<std::optional<RecordDocument>> read(documents.size());
    std::vector<std::optional<LedgerProblem>> unreadable(documents.size());
    forEachInParallel(
        documents.size(),
        [&](std::size_t i) {
            const ScannedFile& file = *documents[i];
            try {
                read[i] = readRecordDocument(file.path, file.name);
            } catch (const RecordReadError& error) {
                unreadable[i] = problemOf(LedgerProblemKind::unreadable, file, error.what());
            } catch (const std::exception& error) {
                unreadable[i] = problemOf(LedgerProblemKind::unreadable, file, error.what());
            }
        },
        options.threads);

    std::map<std::pair<std::string, RadioModel>, RadioHistory> radios;
    std::map<const RadioHistory*, WallTime> latestRecord;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (unreadable[i]) {
            ledger.problems.push_back(std::move(*unreadable[i]));
            continue;
        }
        RecordDocument& document = *read[i];
        const IdentityFields fields = identityFields(document.identity);
        RadioHistory& radio = radios[{fields.serial, document.model}];
        radio.serial = fields.serial;
        radio.model = document.model;
        // The latest record names the radio as it is now.
        auto [latest, first] = latestRecord.try_emplace(&radio, document.event.time);
        if (first || document.event.time >= latest->second) {
            latest->second = document.event.time;
            radio.identity = document.identity;
            if (!fields.firmware.empty()) {
                radio.firmware = fields.firmware;
            }
        }
        radio.events.push_back(std::move(document.event));
    }

    for (auto& [key, radio] : radios) {
        std::sort(radio.events.begin(), radio.events.end(), earlier);
        if (!options.since || touchedSince(radio, *options.since)) {
            ledger.radios.push_back(std::move(radio));
        }
    }
    if (options.since) {
        std::erase_if(ledger.problems, [&](const LedgerProblem& problem) {
            return problem.modified < *options.since;
        });
    }
    std::stable_sort(
        ledger.problems.begin(), ledger.problems.end(),
        [](const LedgerProblem& a, const LedgerProblem& b) { return a.file < b.file; });
    return ledger;
}

}  // namespace ferrolink::records
