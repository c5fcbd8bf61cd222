#include "records/ledger_building.hpp"

#include <algorithm>
#include <iterator>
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

/// A radio as the records name it: its model and identity digest, or for records without one,
/// its identity text (the digest then empty).
struct RadioKey {
    RadioModel model;
    std::string digest;
    std::string text;

    auto operator<=>(const RadioKey&) const = default;
};

/// The records of one radio as they are gathered.
struct Radio {
    std::vector<RecordEvent> events;
    /// The identity text of the latest record, and that record's time.
    std::string identity;
    std::optional<WallTime> latest;

    void add(RecordDocument document) {
        take(document.event.time, document.identity.text);
        events.push_back(std::move(document.event));
    }

    void join(Radio&& other) {
        if (other.latest) {
            take(*other.latest, other.identity);
        }
        std::move(other.events.begin(), other.events.end(), std::back_inserter(events));
        other.events.clear();
    }

    RadioHistory history(const RadioKey& key) && {
        RadioHistory radio;
        const IdentityFields fields = identityFields(identity);
        radio.serial = fields.serial;
        radio.firmware = fields.firmware;
        radio.model = key.model;
        radio.identity = identity;
        radio.identityDigest = key.digest;
        radio.events = std::move(events);
        return radio;
    }

private:
    /// The latest record names the radio as it is now.
    void take(WallTime time, const std::string& text) {
        if (!latest || time >= *latest) {
            latest = time;
            identity = text;
        }
    }
};

/// Moves the records without a digest into the one radio with a digest that sameRadio finds the
/// same; with none, or with several (radios whose texts are equal), they stay a radio of their
/// own.
void joinRecordsWithoutDigest(std::map<RadioKey, Radio>& radios) {
    for (auto& [key, radio] : radios) {
        if (!key.digest.empty()) {
            continue;
        }
        Radio* match = nullptr;
        int matches = 0;
        for (auto& [otherKey, other] : radios) {
            if (otherKey.model == key.model && !otherKey.digest.empty() &&
                sameRadio({key.text, {}}, {other.identity, otherKey.digest})) {
                match = &other;
                ++matches;
            }
        }
        if (matches == 1) {
            match->join(std::move(radio));
        }
    }
}

/// Radios of one model that show the same serial number (none reads as one, or the piece that
/// told them apart is one the printable identity drops) get the start of their identity's digest
/// after it, as a verification's message names them: "V2.14.07 (identity 3fa2c1d0e4b5)".
void tellApartEqualSerials(std::vector<RadioHistory>& radios) {
    constexpr std::size_t shownDigits = 12;
    std::map<std::pair<std::string, RadioModel>, int> shown;
    for (const RadioHistory& radio : radios) {
        ++shown[{radio.serial, radio.model}];
    }
    for (RadioHistory& radio : radios) {
        if (shown[{radio.serial, radio.model}] > 1 && !radio.identityDigest.empty()) {
            radio.serial += " (identity " + radio.identityDigest.substr(0, shownDigits) + ")";
        }
    }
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

    // Each radio is known by its exact identity: the digest of its identity reply. A record
    // written before records held one joins the radio whose text it shares, when exactly one
    // radio has that text; otherwise its text alone keys it.
    std::map<RadioKey, Radio> radios;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (unreadable[i]) {
            ledger.problems.push_back(std::move(*unreadable[i]));
            continue;
        }
        RecordDocument& document = *read[i];
        radios[{document.model, document.identity.digest,
                document.identity.digest.empty() ? document.identity.text : std::string()}]
            .add(std::move(document));
    }
    joinRecordsWithoutDigest(radios);

    std::vector<RadioHistory> histories;
    for (auto& [key, radio] : radios) {
        if (!radio.events.empty()) {
            histories.push_back(std::move(radio).history(key));
        }
    }
    tellApartEqualSerials(histories);
    std::sort(histories.begin(), histories.end(), [](const RadioHistory& a, const RadioHistory& b) {
        return std::tie(a.serial, a.model, a.identity, a.identityDigest) <
               std::tie(b.serial, b.model, b.identity, b.identityDigest);
    });
    for (RadioHistory& radio : histories) {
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
