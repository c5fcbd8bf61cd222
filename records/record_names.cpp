#include "records/record_names.hpp"

#include <array>
#include <utility>

namespace ferrolink::records {

std::optional<RadioModel> modelOfFileName(std::string_view name) {
    // The longest model name that begins the file name: "ZP5Ki-" before "ZP5K-".
    std::optional<RadioModel> found;
    std::size_t length = 0;
    for (const RadioModel model : allRadioModels) {
        const std::string_view raw = rawValue(model);
        if (name.size() > raw.size() && name.starts_with(raw) && name[raw.size()] == '-' &&
            raw.size() + 1 > length) {
            found = model;
            length = raw.size() + 1;
        }
    }
    return found;
}

namespace {

struct Ending {
    RecordFileKind kind;
    std::string_view text;
};

// Longest first: "-pending.json" and "-verified.json" also end in ".json".
constexpr std::array<Ending, 6> endings{{
    {RecordFileKind::pendingTarget, "-pending-target.norixraw"},
    {RecordFileKind::reportTarget, "-target.norixraw"},
    {RecordFileKind::pendingRecord, "-pending.json"},
    {RecordFileKind::report, "-verified.json"},
    {RecordFileKind::backupImage, ".norixraw"},
    {RecordFileKind::backupManifest, ".json"},
}};

std::string_view endingOf(RecordFileKind kind) {
    for (const Ending& ending : endings) {
        if (ending.kind == kind) {
            return ending.text;
        }
    }
    return {};
}

bool isDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

/// "yyyyMMdd-HHmmss".
bool isFileStamp(std::string_view text) {
    return text.size() == 15 && isDigits(text.substr(0, 8)) && text[8] == '-' &&
           isDigits(text.substr(9));
}

/// The model name and "-" at the start of `stem`, or an empty view.
std::string_view modelPrefix(std::string_view stem) {
    const auto model = modelOfFileName(stem);
    return model ? stem.substr(0, rawValue(*model).size() + 1) : std::string_view();
}

/// "<model>-<stamp>": the stem of a backup, and of the pending record made from it.
bool isBackupStem(std::string_view stem) {
    const std::string_view prefix = modelPrefix(stem);
    return !prefix.empty() && isFileStamp(stem.substr(prefix.size()));
}

/// The kind of write a report's stem "<model>-Program-<stamp>" or "<model>-Restore-<stamp>"
/// names, or nothing for a stem of any other form.
std::optional<WriteKind> reportStemKind(std::string_view stem) {
    const std::string_view prefix = modelPrefix(stem);
    if (prefix.empty()) {
        return std::nullopt;
    }
    const std::string_view rest = stem.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !isFileStamp(rest.substr(dash + 1))) {
        return std::nullopt;
    }
    return writeKindOfWord(rest.substr(0, dash));
}

/// The name `stem` and `kind` make, when the stem is of the form the kind's files have.
std::optional<RecordFileName> nameOf(RecordFileKind kind, std::string_view stem) {
    switch (kind) {
        case RecordFileKind::backupImage:
        case RecordFileKind::backupManifest:
        case RecordFileKind::pendingTarget:
        case RecordFileKind::pendingRecord:
            if (isBackupStem(stem)) {
                return RecordFileName{kind, std::string(stem)};
            }
            break;
        case RecordFileKind::reportTarget:
        case RecordFileKind::report:
            if (const auto writeKind = reportStemKind(stem)) {
                return RecordFileName{kind, std::string(stem), *writeKind};
            }
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RecordFileName> classifyRecordFileName(std::string_view name) {
    for (const Ending& ending : endings) {
        if (!name.ends_with(ending.text)) {
            continue;
        }
        if (auto fitting = nameOf(ending.kind, name.substr(0, name.size() - ending.text.size()))) {
            return fitting;
        }
    }
    return std::nullopt;
}

std::string partnerName(const RecordFileName& file) {
    static constexpr std::array<std::pair<RecordFileKind, RecordFileKind>, 3> pairs{{
        {RecordFileKind::backupImage, RecordFileKind::backupManifest},
        {RecordFileKind::pendingTarget, RecordFileKind::pendingRecord},
        {RecordFileKind::reportTarget, RecordFileKind::report},
    }};
    for (const auto& [image, document] : pairs) {
        if (file.kind == image) {
            return file.stem + std::string(endingOf(document));
        }
        if (file.kind == document) {
            return file.stem + std::string(endingOf(image));
        }
    }
    return {};
}

bool isRecordDocument(RecordFileKind kind) {
    return kind == RecordFileKind::backupManifest || kind == RecordFileKind::pendingRecord ||
           kind == RecordFileKind::report;
}

}  // namespace ferrolink::records
