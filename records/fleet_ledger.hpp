#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/time_text.hpp"
#include "model/radio_model.hpp"
#include "model/write_kind.hpp"

namespace ferrolink::records {

/// One thing that happened to a radio, as a record file tells it.
enum class RecordEventKind {
    /// A read and its backup: a manifest and its raw image.
    read,
    /// An acknowledged write awaiting verification: a pending record and its target copy.
    write,
    /// A verified write: a program report and its target copy.
    verification,
};

struct RecordEvent {
    RecordEventKind kind = RecordEventKind::read;
    /// "created_at" of the record.
    WallTime time{};
    /// The manifest, pending record or report.
    std::filesystem::path record;
    /// The raw image or target copy beside it, of which the record holds the SHA-256.
    std::filesystem::path image;
    /// That SHA-256 as the record holds it: 64 lower-case hexadecimal digits.
    std::string imageDigest;
    /// The cable the radio was read on (reads and writes).
    std::string port;
    /// Writes and verifications: the file name of the backup of the read before the write.
    std::string beforeBackup;
    /// Verifications: the file name of the backup of the verification read.
    std::string afterBackup;
    /// "verification_result" of writes ("pending") and verifications ("passed").
    std::string result;
    /// Writes and verifications: what was written, the company configuration or a backup. A
    /// pending record says it by its "write_kind" (records made before restores existed hold
    /// none: they are of the company write), a report by its name.
    WriteKind writeKind = WriteKind::program;
    /// Writes of a backup: the backup image written back, as the pending record names it.
    std::string restoredBackup;

    bool operator==(const RecordEvent&) const = default;
};

/// Everything the folders hold on one radio, known by its exact identity (sameRadio): the digest
/// of its identity reply, or for records written before records held one, its identity text. The
/// serial number and firmware are read from the identity text for display; two radios that show
/// the same ones are still two radios.
struct RadioHistory {
    /// The serial number read from the identity, followed by the start of the identity's digest
    /// when another radio of the model shows the same one.
    std::string serial;
    RadioModel model = RadioModel::zp5k;
    /// The firmware of the latest record that names one.
    std::string firmware;
    /// The identity text of the latest record.
    std::string identity;
    /// The digest of the radio's identity reply; empty when none of its records holds one.
    std::string identityDigest;
    /// In time order; records of the same second in the order read, write, verification.
    std::vector<RecordEvent> events;

    bool operator==(const RadioHistory&) const = default;
};

/// A file that is not the whole record it should be. The scan goes on past each of them.
enum class LedgerProblemKind {
    /// A record file that cannot be read, is not JSON, or lacks a key or holds the wrong kind of
    /// value.
    unreadable,
    /// A raw image without its manifest: a backup that was never finished.
    unfinishedBackup,
    /// A target copy without its pending record or report.
    targetWithoutRecord,
    /// A record whose raw image or target copy is not there.
    imageMissing,
    /// A record file that can be written to: its contents can no longer be trusted as made.
    writableRecord,
    /// An image whose SHA-256 is not the one its record holds (found by the check).
    digestMismatch,
    /// An image that is not 130,000 bytes long (found by the check without reading it).
    wrongSize,
};

struct LedgerProblem {
    LedgerProblemKind kind = LedgerProblemKind::unreadable;
    std::filesystem::path file;
    /// What is wrong, for a person: the platform's text, the missing key, the missing file.
    std::string detail;
    /// digestMismatch: the SHA-256 the record holds and the one the file has.
    std::string recordedDigest;
    std::string actualDigest;
    /// The file's last modification, for --since.
    WallTime modified{};

    bool operator==(const LedgerProblem&) const = default;
};

/// The fleet as the record folders tell it: one history per radio, ordered by serial number,
/// model and identity, and every problem found, ordered by file.
struct FleetLedger {
    std::vector<RadioHistory> radios;
    std::vector<LedgerProblem> problems;

    bool operator==(const FleetLedger&) const = default;
};

/// The text of a problem for a person: "ZP5K-….json: not a complete record (…)".
std::string describe(const LedgerProblem& problem);

/// The short name of a problem's kind, for JSON and CSV: "unreadable", "unfinished_backup", ….
std::string_view kindName(LedgerProblemKind kind);

}  // namespace ferrolink::records
