/*
 * Checks what must hold after each campaign step whatever faults were injected. An error text must
 * be one of the documented failure messages. Memory writes seen by the simulated radio must follow
 * the identity check, the unlock and the write plan. Files in the record folder may only be added,
 * never altered, and added files must be well-formed and read-only. Radio memory must match a
 * target in the compared bytes. Callers snapshot the folder before and after a step and pass both
 * snapshots to fileViolations; the radio's frame log goes to writeOrderViolations.
 */
#include "tests/campaign/invariants.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

#include "formats/digest.hpp"
#include "link/frames.hpp"
#include "link/read_ranges.hpp"
#include "programming/write_plans.hpp"
#include "support/file_contents.hpp"

namespace ferrolink::campaign {

namespace fs = std::filesystem;
using namespace NorixSerialReader;

bool isDocumentedFailure(const std::string& text) {
    // The patterns are compiled once, on first call, into a static vector that every later call
    // reuses.
    static const std::vector<std::regex> texts = [] {
        const char* const patterns[] = {
            R"(Could not open the programming cable: [\s\S]+)",
            R"(Could not configure the programming cable: .+)",
            R"(The connected radio did not identify as a (ZP5K|ZP5Ki|ZP5K or ZP5Ki|same ZP5K|same ZP5Ki) \(.*\)\. Nothing was read or changed\.)",
            R"(The radio stopped responding while reading address 0x[0-9A-F]{5}\. No write was attempted\.)",
            R"(The radio did not enter the captured programming state: (ZP5K identity response timed out|identity response timed out|second identity handshake timed out|cold memory probe timed out|mode 2 handshake timed out|first capability handshake timed out|second mode 2 handshake timed out|second capability handshake timed out|mode 7 write unlock timed out)\. Nothing was written\.)",
            R"(Programming stopped at address 0x[0-9A-F]{5}: (radio acknowledgement timed out|radio returned an invalid acknowledgement|Input/output error|Resource temporarily unavailable|Invalid argument)\. Keep the radio connected and restore from the automatic backup if needed\.)",
            R"(The write completed, but live read-back did not match the requested channel plan:\n[\s\S]+)",
            R"(The cable opened, but the radio did not return the Norix connection acknowledgement\. Confirm the radio is powered on and firmly seated\.)",
            R"(The radio connected but did not return a valid identity record\.)",
            R"(The radio on this cable \(.*\) is not the radio that was written \(.*\)\. It was read and backed up but not changed\. Connect the radio that was written and verify again\.)",
            R"(The radio on this cable \(.*\) is not the radio the backup was taken from \(.*\)\. It was read and backed up but not changed\. A backup is restored only to its own radio\.)",
            R"(The captured Ki write baseline is missing from this app\. Nothing was written\.)",
            R"(The read completed but did not contain the expected RCDB image and 32 channel records\.)",
            R"(Only \d+ recognizable channel records were found; 32 are required for safe translation\.)",
        };
        std::vector<std::regex> compiled;
        for (const char* pattern : patterns) {
            compiled.emplace_back(pattern);
        }
        return compiled;
    }();
    // regex_match requires the whole text to match, so a documented message with extra text around
    // it is rejected. The patterns use [\s\S] where a message may run over several lines, since .
    // does not match a newline.
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::regex& pattern) { return std::regex_match(text, pattern); });
}

std::vector<std::string> writeOrderViolations(const std::vector<sim::ReceivedFrame>& frames,
                                              bool writesAllowed, RadioModel model,
                                              std::optional<std::int64_t> failedAddress) {
    std::vector<std::string> violations;
    const auto plan = writeAddressPlan(model);
    bool identified = false;
    bool unlocked = false;
    // next indexes the write plan: each memory write must match plan[next] in address and length.
    // The index advances on every write, matching or not, so one stray write can also put the
    // writes after it out of order.
    std::size_t next = 0;
    std::optional<std::size_t> failedIndex;
    // Maps the failed address to its plan index; if the address appears more than once, the last
    // index wins. An address not in the plan leaves failedIndex empty, so no write is flagged as
    // coming after the failure.
    if (failedAddress) {
        for (std::size_t i = 0; i < plan.size(); ++i) {
            if (plan[i].address == *failedAddress) {
                failedIndex = i;
            }
        }
    }
    for (const auto& frame : frames) {
        if (frame.command == Command::identity && frame.mode == 4) {
            identified = true;
        }
        // The unlock counts only when a mode-7 identity frame comes after a mode-4 one; a mode-7
        // frame seen first leaves later writes flagged as before the unlock.
        if (frame.command == Command::identity && frame.mode == 7 && identified) {
            unlocked = true;
        }
        if (frame.command != Command::memoryWrite) {
            continue;
        }
        // A write frame without an address is reported as address 0.
        const std::string where = "memory write at " + std::to_string(frame.address.value_or(0));
        // In a read step every write is a violation, and the write gets no further checks.
        if (!writesAllowed) {
            violations.push_back(where + " during a read");
            continue;
        }
        if (!unlocked) {
            violations.push_back(where + " before the identity check and the mode-7 unlock");
        }
        if (next >= plan.size() || frame.address != plan[next].address ||
            frame.length != plan[next].length) {
            violations.push_back(where + " out of the write plan's order");
        } else if (failedIndex && next > *failedIndex) {
            violations.push_back(where + " after the block that failed");
        }
        ++next;
    }
    return violations;
}

namespace {

// Looks a file up by the last path component only, because the snapshot is keyed by bare names. A
// missing file yields the text missing, which no hex digest equals, so a manifest pointing at an
// absent file is flagged.
std::string digestNamed(const FolderSnapshot& files, const fs::path& path) {
    const auto name = path.filename().string();
    const auto file = files.find(name);
    return file == files.end() ? std::string("missing") : sha256Hex(file->second);
}

void checkNewFile(const std::string& name, const Bytes& contents, const FolderSnapshot& files,
                  std::vector<std::string>& violations) {
    const auto fail = [&](const std::string& what) { violations.push_back(name + ": " + what); };
    // A name starting with a dot counts as a temporary file and gets no further checks.
    if (name.starts_with('.')) {
        fail("a temporary file was left behind");
        return;
    }
    // Raw images are checked by size alone.
    if (name.ends_with(".norixraw")) {
        if (contents.size() != 130'000) {
            fail("holds " + std::to_string(contents.size()) + " bytes, not 130000");
        }
        return;
    }
    // With exceptions turned off, parse returns a discarded value instead of throwing, so a
    // truncated file is reported and the campaign goes on.
    const auto json = nlohmann::json::parse(contents.begin(), contents.end(), nullptr, false);
    if (json.is_discarded()) {
        fail("is not whole JSON");
        return;
    }
    // A backup manifest sits beside its image under the same name.
    if (json.contains("sha256") &&
        json["sha256"] != digestNamed(files, fs::path(name).replace_extension(".norixraw"))) {
        fail("manifest digest differs from its backup's");
    }
    // The report names its target copy in program_target. That value is read as a string, and the
    // digest is taken of the snapshot entry with its bare file name.
    if (json.contains("program_target_sha256") &&
        json["program_target_sha256"] !=
            digestNamed(files, json["program_target"].get<std::string>())) {
        fail("report digest differs from its target copy's");
    }
}

}  // namespace

FolderSnapshot snapshot(const fs::path& folder) {
    FolderSnapshot files;
    std::error_code error;
    // The error_code overload keeps a missing folder from throwing: the loop runs zero times and
    // the snapshot comes back empty.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        files[entry.path().filename().string()] = test_support::contentsOf(entry.path());
    }
    return files;
}

std::vector<std::string> fileViolations(const fs::path& folder, const FolderSnapshot& before,
                                        const FolderSnapshot& after, bool newFilesAllowed) {
    std::vector<std::string> violations;
    // Every file present before must still exist with identical bytes, whether or not the step was
    // allowed to write.
    for (const auto& [name, contents] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            violations.push_back(name + ": an earlier file is gone");
        } else if (now->second != contents) {
            violations.push_back(name + ": an earlier file changed");
        }
    }
    // Only names that are new since before get the creation checks, and a new file can collect
    // several violations.
    for (const auto& [name, contents] : after) {
        if (before.contains(name)) {
            continue;
        }
        if (!newFilesAllowed) {
            violations.push_back(name + ": written by a step that failed before its backup");
        }
        // The mode must be exactly 0444: read for owner, group and others, and nothing else.
        if (test_support::modeOf(folder / name) != 0444) {
            violations.push_back(name + ": not read-only");
        }
        checkNewFile(name, contents, after, violations);
    }
    return violations;
}

bool holdsComparedBytes(const Bytes& memory, const Bytes& target, RadioModel model) {
    // readable marks each byte covered by some read block, clipped to the target's size. The write
    // plan is then walked, and a byte is compared only if it is both written and readable. A
    // written byte beyond every read block is never compared.
    std::vector<bool> readable(target.size(), false);
    for (const std::uint32_t address : readAddresses(model)) {
        for (std::size_t i = address; i < address + readBlockSize && i < readable.size(); ++i) {
            readable[i] = true;
        }
    }
    for (const auto& block : writeAddressPlan(model)) {
        // This loop indexes readable and memory without clipping, so every block of the plan must
        // lie within the target's and memory's sizes.
        for (std::size_t i = block.address; i < block.address + block.length; ++i) {
            // The first differing byte ends the check with false.
            if (readable[i] && memory[i] != target[i]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace ferrolink::campaign
