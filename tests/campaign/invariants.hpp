#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "model/radio_model.hpp"
#include "sim/simulated_radio.hpp"

namespace ferrolink::campaign {

/// True when `text` is one of the texts a radio operation documents for its failures.
bool isDocumentedFailure(const std::string& text);

/// What the write log of one step breaks: a memory write during a read, before the identity
/// check and the mode-7 unlock, out of the write plan's order, or after the block that failed
/// (`failedAddress`, when the step failed with a block write error). Empty when nothing.
std::vector<std::string> writeOrderViolations(const std::vector<sim::ReceivedFrame>& frames,
                                              bool writesAllowed, RadioModel model,
                                              std::optional<std::int64_t> failedAddress);

/// The record files in a folder, by name, with their contents.
using FolderSnapshot = std::map<std::string, Bytes>;
FolderSnapshot snapshot(const std::filesystem::path& folder);

/// What the files of `after` break: an earlier file changed or gone, a new file when none was
/// allowed, a leftover temporary file, a backup that is not 130,000 bytes, a manifest or report
/// whose digest differs from its file's, or a file that is not read-only.
std::vector<std::string> fileViolations(const std::filesystem::path& folder,
                                        const FolderSnapshot& before, const FolderSnapshot& after,
                                        bool newFilesAllowed);

/// True when `memory` holds `target` in every byte a verification compares: those a write of
/// `model` sends and a read of it returns.
bool holdsComparedBytes(const Bytes& memory, const Bytes& target, RadioModel model);

}  // namespace ferrolink::campaign
