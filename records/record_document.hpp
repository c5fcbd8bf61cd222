#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "formats/radio_identity.hpp"
#include "model/radio_model.hpp"
#include "records/fleet_ledger.hpp"
#include "records/record_names.hpp"

namespace ferrolink::records {

/// A record file that cannot be taken as a record; `what()` says why, for a person.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A record file read: the event it records and the radio it names.
struct RecordDocument {
    RecordEvent event;
    RadioModel model = RadioModel::zp5k;
    /// The radio it names; the digest is empty in a record written before records held it.
    RadioIdentity identity;
};

/// Reads the manifest, pending record or report at `path`, whose name is `name`. Only the members
/// the ledger needs are kept; a read's list of block addresses is passed over without being
/// stored. The image of the record is taken to be its partner beside it, never a path the file
/// names, so a record cannot send the check to read a file elsewhere.
/// Throws RecordReadError when the file cannot be read, is not one JSON object, or lacks one of
/// the members its kind always has ("model", "created_at", "radio_identity", the digest, …) or
/// holds a value of the wrong kind there, or an identity digest that is not one.
RecordDocument readRecordDocument(const std::filesystem::path& path, const RecordFileName& name);

}  // namespace ferrolink::records
