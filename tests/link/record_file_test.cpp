/*
 * Tests the record-file helpers: createRecordFolder, writeRecordFile and writeRecordFiles write
 * new files that end read-only (0444) and refuse a taken name, while writeFileAtomically replaces
 * a file whole, creating it under the umask or keeping the mode it had. FailedSaveTest builds a
 * folder of earlier files, snapshots every entry with entriesOf, applies a fault for the span of
 * one save and requires the snapshot unchanged afterwards. The last test forks a saver, kills it
 * at random moments and checks each plan file holds one of its two contents whole.
 */
#include "link/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "support/file_contents.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;
using test_support::contentsOf;
using test_support::FileSizeLimit;
using test_support::modeOf;

std::string textOf(const fs::path& path) {
    const Bytes bytes = contentsOf(path);
    return std::string(bytes.begin(), bytes.end());
}

/// `size` bytes that differ from place to place, so a shifted or cut copy never matches.
Bytes patterned(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The i / 251 term shifts the pattern by one every 251 bytes, so it does not repeat every
        // 256 bytes as i * 7 alone would; byte 251, for example, is (1757 + seed + 1) mod 256 =
        // 222 + seed, mod 256.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + i / 251);
    }
    return bytes;
}

/// One entry of a folder as a test sees it.
struct Entry {
    Bytes contents;
    mode_t mode;
    bool folder;
    // Defaulted equality lets whole folder snapshots be compared with EXPECT_EQ.
    bool operator==(const Entry&) const = default;
};

// gtest calls this to print an Entry in failure messages; the mode is shown in octal, such as
// 0444.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << (entry.folder ? "folder" : "file") << " of " << entry.contents.size()
         << " bytes, mode 0" << std::oct << entry.mode << std::dec;
}

/// Every entry of `folder`, hidden ones included.
std::map<std::string, Entry> entriesOf(const fs::path& folder) {
    std::map<std::string, Entry> entries;
    // directory_iterator lists every entry except . and .., so hidden temporary files are
    // included; folders are recorded without contents.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const bool isFolder = entry.is_directory();
        entries[entry.path().filename().string()] = {isFolder ? Bytes{} : contentsOf(entry.path()),
                                                     modeOf(entry.path()), isFolder};
    }
    return entries;
}

/// Whether this process can write into a folder made read-only (root and processes with the
/// capability to override file permissions can).
bool permissionsAreIgnored(const fs::path& folder) {
    // Owner read and execute only, then W_OK is checked with the effective ids; fs::permissions
    // replaces all bits, so the folder is left at owner_all, 0700.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const bool ignored = ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
    fs::permissions(folder, fs::perms::owner_all);
    return ignored;
}

// createRecordFolder also makes the missing Documents parent, and a second call on the existing
// folder succeeds.
TEST(RecordFileTest, WritesANewReadOnlyFileInAFreshFolder) {
    test_support::TempFolder temp;
    const fs::path folder = temp.path() / "Documents" / "Norix Radio Backups";
    createRecordFolder(folder);
    createRecordFolder(folder);  // already there: fine
    const Bytes contents{0x00, 0xFF, 0x52, 0x43};
    writeRecordFile(folder / "a.norixraw", contents);
    EXPECT_EQ(contentsOf(folder / "a.norixraw"), contents);
    EXPECT_EQ(modeOf(folder / "a.norixraw"), 0444u);
    EXPECT_EQ(entriesOf(folder).size(), 1u);  // no temporary file beside it
}

TEST(RecordFileTest, WritesAPairWholeAndReadOnly) {
    test_support::TempFolder temp;
    const Bytes image = patterned(130'000, 1);
    const fs::path imagePath = temp.path() / "ZP5K-20261203-220500.norixraw";
    const fs::path manifestPath = temp.path() / "ZP5K-20261203-220500.json";
    // Each pair is a path and its contents, given here as bytes for the image and as a string for
    // the manifest.
    writeRecordFiles({{imagePath, image}, {manifestPath, "{\n}\n"}});
    EXPECT_EQ(contentsOf(imagePath), image);
    EXPECT_EQ(textOf(manifestPath), "{\n}\n");
    EXPECT_EQ(temp.files(), (std::vector<fs::path>{manifestPath, imagePath}));
    EXPECT_EQ(modeOf(imagePath), 0444u);
    EXPECT_EQ(modeOf(manifestPath), 0444u);
}

// A second write to a taken name throws EEXIST naming the path in both path1 and what(), and the
// first contents stay.
TEST(RecordFileTest, NeverReplacesAnExistingFile) {
    test_support::TempFolder temp;
    const fs::path path = temp.path() / "ZP5K-20261203-220500.norixraw";
    writeRecordFile(path, std::string_view("first"));
    try {
        writeRecordFile(path, std::string_view("second"));
        FAIL() << "replaced";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code().value(), EEXIST);
        EXPECT_EQ(error.path1(), path);
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
    }
    EXPECT_EQ(textOf(path), "first");
    EXPECT_EQ(temp.files(), std::vector<fs::path>{path});
}

TEST(RecordFileTest, FolderErrorsCarryThePath) {
    test_support::TempFolder temp;
    // A regular file where a folder is expected makes createRecordFolder fail.
    writeRecordFile(temp.path() / "plain", std::string_view("x"));
    EXPECT_THROW(createRecordFolder(temp.path() / "plain" / "below"), fs::filesystem_error);
    // Both writers report a missing parent folder as ENOENT on the target path itself, not on any
    // temporary name.
    const fs::path missing = temp.path() / "missing" / "file.json";
    for (const auto& save : std::vector<std::function<void()>>{
             [&] { writeRecordFile(missing, std::string_view("{}")); },
             [&] { writeFileAtomically(missing, "{}"); }}) {
        try {
            save();
            FAIL() << "written";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code().value(), ENOENT);
            EXPECT_EQ(error.path1(), missing);
        }
    }
}

// With umask 027 a new file gets 0666 & ~027 = 0640; the umask is restored at once so later code
// sees the old one.
TEST(WriteFileAtomicallyTest, CreatesWithTheUmaskAndReplacesKeepingTheMode) {
    test_support::TempFolder temp;
    const fs::path plan = temp.path() / "plan.json";
    const mode_t previousMask = ::umask(027);
    writeFileAtomically(plan, "first plan");
    ::umask(previousMask);
    EXPECT_EQ(textOf(plan), "first plan");
    EXPECT_EQ(modeOf(plan), 0640u);

    // After the mode is set to 0600, a replacement keeps 0600 instead of returning to the umask's
    // 0640.
    fs::permissions(plan, fs::perms::owner_read | fs::perms::owner_write);
    writeFileAtomically(plan, "second");
    EXPECT_EQ(textOf(plan), "second");
    EXPECT_EQ(modeOf(plan), 0600u);
    // Empty contents are written as an empty file.
    writeFileAtomically(plan, "");
    EXPECT_EQ(textOf(plan), "");
    EXPECT_EQ(temp.files(), std::vector<fs::path>{plan});
}

TEST(WriteFileAtomicallyTest, SavesUnderTheLongestNameAFolderTakes) {
    test_support::TempFolder temp;
    // 250 characters plus .json makes a 255-character name, the limit of common Linux file
    // systems, so a temporary name made by lengthening it would not fit; two saves succeed and
    // leave only the plan.
    const fs::path plan = temp.path() / (std::string(250, 'p') + ".json");
    writeFileAtomically(plan, "plan");
    writeFileAtomically(plan, "plan, again");
    EXPECT_EQ(textOf(plan), "plan, again");
    EXPECT_EQ(temp.files(), std::vector<fs::path>{plan});
}

/// A folder as a technician's machine has it: an earlier backup pair, an earlier plan and a folder
/// of plans. A failed save must leave every entry exactly so, and add none.
class FailedSaveTest : public ::testing::Test {
protected:
    // An earlier pair, a plan set to 0600 and an empty folder named plans; the plan's mode lets
    // the snapshot catch a failed save that changes it.
    void SetUp() override {
        writeRecordFiles({{folder() / "ZP5K-20261203-220500.norixraw", patterned(130'000, 1)},
                          {folder() / "ZP5K-20261203-220500.json", "{\"raw_bytes\": 130000}"}});
        writeFileAtomically(folder() / "plan.json", "earlier plan");
        fs::permissions(folder() / "plan.json", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directory(folder() / "plans");
    }

    const fs::path& folder() const { return temp_.path(); }

    /// What undoes a fault when it goes out of scope.
    using Fault = std::shared_ptr<void>;

    // error is the errno expected in the thrown filesystem_error, and failingName the entry it
    // must name in path1.
    struct Case {
        std::string name;
        std::function<Fault(const fs::path& folder)> fault;
        std::function<void(const fs::path& folder)> save;
        int error;
        std::string failingName;
    };

    // The snapshot is taken once before all cases, so each case must also leave the folder as the
    // previous one found it.
    void expectNoTrace(const std::vector<Case>& cases) {
        const auto before = entriesOf(folder());
        for (const Case& c : cases) {
            try {
                // The fault is declared inside the try block, so it is undone as the save throws,
                // before the handler and the snapshot comparison run.
                const Fault fault = c.fault(folder());
                c.save(folder());
                ADD_FAILURE() << c.name << ": saved";
            } catch (const fs::filesystem_error& error) {
                // The code must be in generic_category to equal a plain errno value, and what()
                // must contain both the error message and the failing path.
                const std::error_code expected(c.error, std::generic_category());
                EXPECT_EQ(error.code(), expected) << c.name << ": " << error.what();
                EXPECT_EQ(error.path1(), folder() / c.failingName) << c.name;
                const std::string text = error.what();
                EXPECT_NE(text.find(expected.message()), std::string::npos) << c.name;
                EXPECT_NE(text.find((folder() / c.failingName).string()), std::string::npos)
                    << c.name;
            }
            EXPECT_EQ(entriesOf(folder()), before) << c.name;
        }
    }

    // The FileSizeLimit object lives as long as the returned Fault.
    static Fault sizeLimit(rlim_t bytes) { return std::make_shared<FileSizeLimit>(bytes); }
    static Fault readOnly(const fs::path& folder) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        // A shared_ptr made from nullptr with a deleter still calls the deleter when the last copy
        // goes, restoring owner_all; the empty shared_ptr from none calls nothing.
        return Fault(nullptr, [folder](void*) { fs::permissions(folder, fs::perms::owner_all); });
    }
    static Fault none() { return nullptr; }

    // A second backup pair one second after the earlier one, so its names are free.
    static void saveBackup(const fs::path& folder) {
        writeRecordFiles({{folder / "ZP5K-20261203-220501.norixraw", patterned(130'000, 2)},
                          {folder / "ZP5K-20261203-220501.json", "{\"raw_bytes\": 130000}"}});
    }
    static void saveReport(const fs::path& folder) {
        writeRecordFiles(
            {{folder / "ZP5K-Program-20261203-220501-target.norixraw", patterned(130'000, 3)},
             {folder / "ZP5K-Program-20261203-220501-verified.json", std::string(4'000, ' ')}});
    }
    static void savePlan(const fs::path& folder) {
        writeFileAtomically(folder / "plan.json", std::string(130'000, 'n'));
    }

private:
    test_support::TempFolder temp_;
};

TEST_F(FailedSaveTest, AFullDiskOrATakenNameLeavesNoTrace) {
    const std::string backupImage = "ZP5K-20261203-220501.norixraw";
    expectNoTrace({
        {"backup beyond the file-size limit", [](auto&) { return sizeLimit(102'400); }, saveBackup,
         EFBIG, backupImage},
        // The target copy fits, its report does not: the target copy is not named either.
        {"report beyond the file-size limit", [](auto&) { return sizeLimit(2'000); },
         [](const fs::path& folder) {
             writeRecordFiles(
                 {{folder / "ZP5K-Program-20261203-220501-target.norixraw", patterned(1'000, 3)},
                  {folder / "ZP5K-Program-20261203-220501-verified.json",
                   std::string(4'000, ' ')}});
         },
         EFBIG, "ZP5K-Program-20261203-220501-verified.json"},
        {"plan beyond the file-size limit", [](auto&) { return sizeLimit(102'400); }, savePlan,
         EFBIG, "plan.json"},
        {"backup image under a taken name", [](auto&) { return none(); },
         [](const fs::path& folder) {
             // The image name is the earlier backup's, so the first file of the pair collides and
             // nothing is written.
             writeRecordFiles({{folder / "ZP5K-20261203-220500.norixraw", patterned(130'000, 2)},
                               {folder / "ZP5K-20261203-220501.json", "{}"}});
         },
         EEXIST, "ZP5K-20261203-220500.norixraw"},
        {"manifest under a taken name", [](auto&) { return none(); },
         [](const fs::path& folder) {
             // Here the image name is free and only the manifest collides; the new image must not
             // remain afterwards.
             writeRecordFiles({{folder / "ZP5K-20261203-220501.norixraw", patterned(130'000, 2)},
                               {folder / "ZP5K-20261203-220500.json", "{}"}});
         },
         EEXIST, "ZP5K-20261203-220500.json"},
        {"plan under the name of a folder", [](auto&) { return none(); },
         [](const fs::path& folder) { writeFileAtomically(folder / "plans", "plan"); }, EISDIR,
         "plans"},
    });
}

TEST_F(FailedSaveTest, AReadOnlyFolderLeavesNoTrace) {
    // A process that can write into read-only folders, such as root, would save successfully, so
    // the test is skipped rather than failed.
    if (permissionsAreIgnored(folder())) {
        GTEST_SKIP() << "this process writes into read-only folders";
    }
    // With the folder read-only, the error names the first file of each save: the image of a pair,
    // or the plan itself.
    expectNoTrace({
        {"backup", readOnly, saveBackup, EACCES, "ZP5K-20261203-220501.norixraw"},
        {"report", readOnly, saveReport, EACCES, "ZP5K-Program-20261203-220501-target.norixraw"},
        {"plan", readOnly, savePlan, EACCES, "plan.json"},
    });
}

/// Kills a process at random moments while it saves two plan files over and over, alternating
/// two large contents; every plan file must then be one of the two, whole. The moments are spread
/// over a whole round of saves, measured first, so kills land in every step of a save.
TEST(WriteFileAtomicallyTest, AKilledSaveLeavesEachPlanOldOrNewAndWhole) {
    test_support::TempFolder temp;
    const Bytes oldBytes = patterned(300'000, 1);
    const Bytes newBytes = patterned(200'000, 2);
    const std::string oldPlan(oldBytes.begin(), oldBytes.end());
    const std::string newPlan(newBytes.begin(), newBytes.end());
    const std::vector<fs::path> plans{temp.path() / "a.json", temp.path() / "b.csv"};
    // Two saves of the 300,000-byte old plan are timed as one round; delays run from 0 to 5/4 of
    // it, so a round of 8,000 µs gives kills up to 10,000 µs, some after a full round.
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& plan : plans) {
        writeFileAtomically(plan, oldPlan);
    }
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    // A fixed seed makes the delay sequence repeat and is printed on failure, though the measured
    // round still varies between runs.
    const unsigned seed = 20261203;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, round.count() * 5 / 4);
    int plansFoundNew = 0;
    for (int kill = 0; kill < 50; ++kill) {
        const auto killAfter = std::chrono::microseconds(delay(random));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child alternates new and old contents on each pass and never stops by itself; _exit
        // skips the test framework's exit handling in the forked copy, and an exception also ends
        // in _exit, which the WIFSIGNALED check then reports.
        if (child == 0) {
            try {
                for (unsigned pass = 1;; ++pass) {
                    for (const fs::path& plan : plans) {
                        writeFileAtomically(plan, pass % 2 == 1 ? newPlan : oldPlan);
                    }
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself";
        for (const fs::path& plan : plans) {
            const std::string found = textOf(plan);
            // Anything but one whole content, such as a cut file, fails with the seed, the kill
            // number and its delay so the run can be traced.
            ASSERT_TRUE(found == oldPlan || found == newPlan)
                << "seed " << seed << ", kill " << kill << " after " << killAfter.count() << " of "
                << round.count() << " µs: " << plan.filename() << " holds " << found.size()
                << " bytes";
            plansFoundNew += found == newPlan ? 1 : 0;
        }
    }
    EXPECT_GT(plansFoundNew, 0) << "no save completed before a kill: the waits are too short";
    // A killed save leaves at most its hidden temporary file.
    for (const auto& [name, entry] : entriesOf(temp.path())) {
        EXPECT_TRUE(name == "a.json" || name == "b.csv" || name[0] == '.') << name;
    }
}

}  // namespace
}  // namespace ferrolink
