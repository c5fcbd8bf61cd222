#pragma once

// What the record tests share: changing a record file the program made read-only, the way damage
// or a careless hand would.

#include <filesystem>
#include <fstream>
#include <string>

#include "records/fleet_ledger.hpp"

namespace ferrolink::records::test_fixture {

/// Rewrites `file` with `contents` and leaves it read-only again, as the program left it.
inline void replaceContents(const std::filesystem::path& file, const std::string& contents) {
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
}

/// The text of `file`.
inline std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The kinds and file names of the ledger's problems, in ledger order.
inline std::vector<std::pair<LedgerProblemKind, std::string>> problemsOf(
    const FleetLedger& ledger) {
    std::vector<std::pair<LedgerProblemKind, std::string>> problems;
    for (const LedgerProblem& problem : ledger.problems) {
        problems.emplace_back(problem.kind, problem.file.filename().string());
    }
    return problems;
}

}  // namespace ferrolink::records::test_fixture
