/*
 * Tests the record-file writers: createRecordFolder, writeRecordFile and writeRecordFiles, which
 * create read-only files and never replace an existing name, and writeFileAtomically, which
 * replaces a plan file whole while keeping its mode. The FailedSaveTest fixture injects faults (a
 * file-size limit, a read-only folder, taken names) and checks that a failed save leaves every
 * folder entry as it was. Kill tests fork a child that saves in a loop, SIGKILL it at random
 * moments, and check that each file under a final name is whole and that a manifest never stands
 * without its image. fileWritingOptions lets a child slow its flushes and choose whether unnamed
 * temporary files are used.
 */
#include "formats/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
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

#include "formats/file_kind_error.hpp"
#include "support/file_contents.hpp"
#include "support/file_size_limit.hpp"
#include "support/non_regular_files.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;
using test_support::contentsOf;
using test_support::FileSizeLimit;
using test_support::modeOf;

std::string textOf(const fs::path& path) {
    // Reads the whole file and returns its bytes as a string for text comparisons.
    const Bytes bytes = contentsOf(path);
    return std::string(bytes.begin(), bytes.end());
}

/// `size` bytes that differ from place to place, so a shifted or cut copy never matches.
Bytes patterned(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i*7 alone repeats every 256 bytes, so the i/251 term shifts the pattern as i grows: byte
        // 0 is seed, while byte 256 is seed + 1792 + 1, which wraps to seed + 1.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + i / 251);
    }
    return bytes;
}

/// One entry of a folder as a test sees it.
struct Entry {
    Bytes contents;
    mode_t mode;
    bool folder;
    // The defaulted comparison lets whole folder snapshots be compared with EXPECT_EQ.
    bool operator==(const Entry&) const = default;
};

// Lets GoogleTest print an Entry in a failure message by kind, size and octal mode instead of
// dumping its bytes.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << (entry.folder ? "folder" : "file") << " of " << entry.contents.size()
         << " bytes, mode 0" << std::oct << entry.mode << std::dec;
}

/// Every entry of `folder`, hidden ones included.
std::map<std::string, Entry> entriesOf(const fs::path& folder) {
    // Keyed by file name, so the map is a name-sorted snapshot; folders get empty contents because
    // only regular files are read.
    std::map<std::string, Entry> entries;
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
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // AT_EACCESS checks with the effective user and group, which decide whether this process could
    // actually write.
    const bool ignored = ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
    // Gives back full owner permissions so the folder can still be used and removed.
    fs::permissions(folder, fs::perms::owner_all);
    return ignored;
}

TEST(RecordFileTest, WritesANewReadOnlyFileInAFreshFolder) {
    test_support::TempFolder temp;
    const fs::path folder = temp.path() / "Documents" / "Norix Radio Backups";
    // Also creates the missing Documents folder; a second call on an existing folder must not
    // throw.
    createRecordFolder(folder);
    createRecordFolder(folder);  // already there: fine
    const Bytes contents{0x00, 0xFF, 0x52, 0x43};
    writeRecordFile(folder / "a.norixraw", contents);
    EXPECT_EQ(contentsOf(folder / "a.norixraw"), contents);
    // Record files end up read-only for everyone, 0444.
    EXPECT_EQ(modeOf(folder / "a.norixraw"), 0444u);
    EXPECT_EQ(entriesOf(folder).size(), 1u);  // no temporary file beside it
}

TEST(RecordFileTest, WritesAPairWholeAndReadOnly) {
    test_support::TempFolder temp;
    const Bytes image = patterned(130'000, 1);
    const fs::path imagePath = temp.path() / "ZP5K-20261203-220500.norixraw";
    const fs::path manifestPath = temp.path() / "ZP5K-20261203-220500.json";
    // Writes both files of a pair in one call; contents may be bytes or text.
    writeRecordFiles({{imagePath, image}, {manifestPath, "{\n}\n"}});
    EXPECT_EQ(contentsOf(imagePath), image);
    EXPECT_EQ(textOf(manifestPath), "{\n}\n");
    // Only the two named files remain, and both are read-only.
    EXPECT_EQ(temp.files(), (std::vector<fs::path>{manifestPath, imagePath}));
    EXPECT_EQ(modeOf(imagePath), 0444u);
    EXPECT_EQ(modeOf(manifestPath), 0444u);
}

TEST(RecordFileTest, NeverReplacesAnExistingFile) {
    test_support::TempFolder temp;
    const fs::path path = temp.path() / "ZP5K-20261203-220500.norixraw";
    writeRecordFile(path, std::string_view("first"));
    try {
        // A second write to a taken name fails with EEXIST and leaves the first contents in place.
        writeRecordFile(path, std::string_view("second"));
        FAIL() << "replaced";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code().value(), EEXIST);
        EXPECT_EQ(error.path1(), path);
        // The path appears in what() as well as in path1, so a shown message tells which file was
        // taken.
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
    }
    EXPECT_EQ(textOf(path), "first");
    EXPECT_EQ(temp.files(), std::vector<fs::path>{path});
}

TEST(RecordFileTest, FolderErrorsCarryThePath) {
    test_support::TempFolder temp;
    writeRecordFile(temp.path() / "plain", std::string_view("x"));
    // Creating a folder beneath a regular file fails with a filesystem_error.
    EXPECT_THROW(createRecordFolder(temp.path() / "plain" / "below"), fs::filesystem_error);
    const fs::path missing = temp.path() / "missing" / "file.json";
    // Both writers report a missing parent folder as ENOENT, with the target file as path1.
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

TEST(WriteFileAtomicallyTest, CreatesWithTheUmaskAndReplacesKeepingTheMode) {
    test_support::TempFolder temp;
    const fs::path plan = temp.path() / "plan.json";
    // A newly created plan is expected to take its mode from the umask, 0640 under 027; the
    // previous mask is restored right after so later saves are unaffected.
    const mode_t previousMask = ::umask(027);
    writeFileAtomically(plan, "first plan");
    ::umask(previousMask);
    EXPECT_EQ(textOf(plan), "first plan");
    EXPECT_EQ(modeOf(plan), 0640u);

    // Replacing an existing file keeps that file's mode, here 0600, instead of a fresh
    // umask-derived one.
    fs::permissions(plan, fs::perms::owner_read | fs::perms::owner_write);
    writeFileAtomically(plan, "second");
    EXPECT_EQ(textOf(plan), "second");
    EXPECT_EQ(modeOf(plan), 0600u);
    // Empty contents are valid and replace the file too.
    writeFileAtomically(plan, "");
    EXPECT_EQ(textOf(plan), "");
    EXPECT_EQ(temp.files(), std::vector<fs::path>{plan});
}

TEST(WriteFileAtomicallyTest, SavesUnderTheLongestNameAFolderTakes) {
    test_support::TempFolder temp;
    // 250 characters plus ".json" make a 255-byte name, the usual per-name limit, so whatever
    // temporary name a save uses must still fit beside it.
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
    // Seeds the folder with an earlier backup pair, a 0600 plan and a subfolder; each case
    // compares the folder against this state.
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

    // fault sets up the failure and returns its undo, save is the write expected to fail, error is
    // the expected errno, and failingName is the folder entry that path1 must name.
    struct Case {
        std::string name;
        std::function<Fault(const fs::path& folder)> fault;
        std::function<void(const fs::path& folder)> save;
        int error;
        std::string failingName;
    };

    void expectNoTrace(const std::vector<Case>& cases) {
        // Taken once; each case must leave the folder identical to it, modes included.
        const auto before = entriesOf(folder());
        for (const Case& c : cases) {
            try {
                // fault lives inside the try block, so it is destroyed while the exception leaves
                // the block, before the catch body and the snapshot comparison run; the size limit
                // or folder permissions are undone before the next case.
                const Fault fault = c.fault(folder());
                c.save(folder());
                ADD_FAILURE() << c.name << ": saved";
            } catch (const fs::filesystem_error& error) {
                // Codes are compared in the generic category, and the message must contain both
                // the errno's text and the failing path.
                const std::error_code expected(c.error, std::generic_category());
                EXPECT_EQ(error.code(), expected) << c.name << ": " << error.what();
                EXPECT_EQ(error.path1(), folder() / c.failingName) << c.name;
                const std::string text = error.what();
                EXPECT_NE(text.find(expected.message()), std::string::npos) << c.name;
                EXPECT_NE(text.find((folder() / c.failingName).string()), std::string::npos)
                    << c.name;
            }
            // Also runs when the save unexpectedly succeeded, so any file it added is reported
            // too.
            EXPECT_EQ(entriesOf(folder()), before) << c.name;
        }
    }

    // The FileSizeLimit object keeps the limit in force for as long as the returned pointer lives.
    static Fault sizeLimit(rlim_t bytes) { return std::make_shared<FileSizeLimit>(bytes); }
    static Fault readOnly(const fs::path& folder) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        // shared_ptr calls its deleter even for a null pointer, so releasing this Fault gives back
        // full owner permissions.
        return Fault(nullptr, [folder](void*) { fs::permissions(folder, fs::perms::owner_all); });
    }
    // No fault: an empty pointer with nothing to undo.
    static Fault none() { return nullptr; }

    // Uses a name one second after the seeded pair's, so only an injected fault can make it fail.
    static void saveBackup(const fs::path& folder) {
        writeRecordFiles({{folder / "ZP5K-20261203-220501.norixraw", patterned(130'000, 2)},
                          {folder / "ZP5K-20261203-220501.json", "{\"raw_bytes\": 130000}"}});
    }
    static void saveReport(const fs::path& folder) {
        // A target image plus a 4,000-byte verified record, in that order.
        writeRecordFiles(
            {{folder / "ZP5K-Program-20261203-220501-target.norixraw", patterned(130'000, 3)},
             {folder / "ZP5K-Program-20261203-220501-verified.json", std::string(4'000, ' ')}});
    }
    static void savePlan(const fs::path& folder) {
        // 130,000 bytes, above the 102,400-byte limit of the plan case.
        writeFileAtomically(folder / "plan.json", std::string(130'000, 'n'));
    }

private:
    test_support::TempFolder temp_;
};

TEST_F(FailedSaveTest, AFullDiskOrATakenNameLeavesNoTrace) {
    const std::string backupImage = "ZP5K-20261203-220501.norixraw";
    // 102,400 bytes is below the 130,000-byte images, so a backup already fails on its image with
    // EFBIG. Taken names fail with EEXIST on whichever file of the pair collides, and a plan saved
    // over the "plans" folder fails with EISDIR.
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
             // The seeded image name is taken, so the save fails there and its new manifest must
             // not appear.
             writeRecordFiles({{folder / "ZP5K-20261203-220500.norixraw", patterned(130'000, 2)},
                               {folder / "ZP5K-20261203-220501.json", "{}"}});
         },
         EEXIST, "ZP5K-20261203-220500.norixraw"},
        {"manifest under a taken name", [](auto&) { return none(); },
         [](const fs::path& folder) {
             // Only the manifest name is taken; the new image must not be left under its name
             // either.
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
    // Root or a process with the capability to override permissions could write anyway, and these
    // saves would then succeed.
    if (permissionsAreIgnored(folder())) {
        GTEST_SKIP() << "this process writes into read-only folders";
    }
    // Each error names the first file of its save, since the folder refuses the first creation.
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
    // The two contents differ in size and pattern, so a mixed or cut copy cannot match either.
    const Bytes oldBytes = patterned(300'000, 1);
    const Bytes newBytes = patterned(200'000, 2);
    const std::string oldPlan(oldBytes.begin(), oldBytes.end());
    const std::string newPlan(newBytes.begin(), newBytes.end());
    const std::vector<fs::path> plans{temp.path() / "a.json", temp.path() / "b.csv"};
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& plan : plans) {
        writeFileAtomically(plan, oldPlan);
    }
    // The time of the two first saves gives round, the length of one pass over both plans.
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    const unsigned seed = 20261203;
    std::mt19937 random(seed);
    // Kills land anywhere from 0 to 1.25 rounds after the fork, so some fall after a whole pass
    // and others inside each step of a save.
    std::uniform_int_distribution<std::int64_t> delay(0, round.count() * 5 / 4);
    int plansFoundNew = 0;
    for (int kill = 0; kill < 50; ++kill) {
        const auto killAfter = std::chrono::microseconds(delay(random));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves until killed, newPlan on odd passes and oldPlan on even ones; ::_exit
        // skips GoogleTest's exit handling in the forked copy, and any exit at all means a save
        // threw, which the parent reports as a stop by itself.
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
        // The delay counts from the fork.
        std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself";
        for (const fs::path& plan : plans) {
            const std::string found = textOf(plan);
            // A plan that equals neither content shows a partial or mixed write; the message gives
            // the seed and delay to reproduce it.
            ASSERT_TRUE(found == oldPlan || found == newPlan)
                << "seed " << seed << ", kill " << kill << " after " << killAfter.count() << " of "
                << round.count() << " µs: " << plan.filename() << " holds " << found.size()
                << " bytes";
            plansFoundNew += found == newPlan ? 1 : 0;
        }
    }
    // Without new contents found, no kill came after a whole replace, so the test checked no
    // completed save.
    EXPECT_GT(plansFoundNew, 0) << "no save completed before a kill: the waits are too short";
    // A killed save leaves at most its hidden temporary file.
    for (const auto& [name, entry] : entriesOf(temp.path())) {
        // Names starting with '.' are where a save keeps its temporary file.
        EXPECT_TRUE(name == "a.json" || name == "b.csv" || name[0] == '.') << name;
    }
}

/// What a save must never replace: each stays exactly as it was, and the save fails with the
/// reason and the path before anything is written.
TEST(WriteFileAtomicallyTest, NeverReplacesWhatIsNotAWritablePlan) {
    test_support::TempFolder temp;
    const fs::path backup = temp.path() / "ZP5K-20261213-021629.norixraw";
    // A record file, read-only 0444.
    writeRecordFile(backup, patterned(130'000, 1));
    const fs::path readOnlyPlan = temp.path() / "kept.csv";
    writeFileAtomically(readOnlyPlan, "a plan kept read-only");
    // 0440: a plan without write permission must not be replaced, even though the folder is
    // writable.
    fs::permissions(readOnlyPlan, fs::perms::owner_read | fs::perms::group_read);
    struct Case {
        std::string kind;
        fs::path path;
        std::error_code error;
    };
    std::vector<Case> cases{
        {"read-only backup", backup, FileKindError::readOnly},
        {"read-only plan", readOnlyPlan, FileKindError::readOnly},
    };
    // makeNonRegularFiles supplies entries that are not regular files, each expected to fail with
    // notRegular.
    for (const auto& odd : test_support::makeNonRegularFiles(temp.path(), "plan.json")) {
        cases.push_back({odd.kind, odd.path, FileKindError::notRegular});
    }
    for (const Case& c : cases) {
        // lstat does not follow symlinks, so the entry itself is compared.
        struct stat before {};
        ASSERT_EQ(::lstat(c.path.c_str(), &before), 0) << c.kind;
        const auto entriesBefore = temp.files();
        try {
            writeFileAtomically(c.path, "{\"channels\": []}");
            ADD_FAILURE() << c.kind << ": replaced";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), c.error) << c.kind;
            EXPECT_EQ(error.path1(), c.path) << c.kind;
        }
        struct stat after {};
        ASSERT_EQ(::lstat(c.path.c_str(), &after), 0) << c.kind;
        // The same inode, mode and size show that nothing was renamed over the entry or rewritten
        // in place.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.kind;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.kind;
        EXPECT_EQ(after.st_size, before.st_size) << c.kind;
        EXPECT_EQ(temp.files(), entriesBefore) << c.kind;
    }
    EXPECT_EQ(contentsOf(backup), patterned(130'000, 1));
}

/// Hidden temporary files that killed saves left behind go once they are a day old, the next time
/// a record is saved beside them; nothing else in the folder is touched.
TEST(RecordFileTest, ASaveRemovesTemporariesKilledSavesLeftADayAgo) {
    test_support::TempFolder temp;
    const fs::path folder = temp.path();
    // Writes the file, then moves both its access and modification times back by age.
    const auto make = [&](const std::string& name, std::chrono::hours age) {
        const fs::path path = folder / name;
        writeFileAtomically(path, "left over");
        timeval times[2]{};
        ::gettimeofday(&times[0], nullptr);
        // times[0] is the access time and times[1] the modification time; both become now minus
        // age.
        times[0].tv_sec -= std::chrono::duration_cast<std::chrono::seconds>(age).count();
        times[1] = times[0];
        EXPECT_EQ(::utimes(path.c_str(), times), 0);
    };
    // Stale names are hidden, carry a record's name (image, manifest or pending record) and a
    // six-character suffix, and are 25 hours old.
    const std::vector<std::string> stale{".ZP5K-20261203-220500.norixraw.Ab12Cd",
                                         ".ZP5K-20261203-220500.json.x9Y8z7",
                                         ".ZP5K-20261203-220500-pending.json.QQQQQQ"};
    const std::vector<std::string> kept{
        ".ZP5K-20261203-220501.norixraw.Ab12Cd",  // killed an hour ago: may still be someone's
        ".notes.txt.Ab12Cd",                      // not a record's name
        ".ZP5K-20261203-220500.norixraw.Ab12C",   // not the pattern
        "ZP5K-20261203-220500.json.Ab12Cd",       // not hidden
    };
    for (const auto& name : stale) {
        make(name, std::chrono::hours(25));
    }
    make(kept[0], std::chrono::hours(1));
    for (std::size_t index = 1; index < kept.size(); ++index) {
        make(kept[index], std::chrono::hours(24 * 30));
    }
    // A hidden folder matching the pattern must be left alone; only files are removed.
    fs::create_directory(folder / ".ZP5K-20261203-220502.json.AAAAAA");

    // The cleanup happens as part of this record save.
    writeRecordFiles({{folder / "ZP5K-20261213-021629.norixraw", patterned(100, 1)},
                      {folder / "ZP5K-20261213-021629.json", "{}"}});
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".ZP5K-20261203-220502.json.AAAAAA",
                                     "ZP5K-20261213-021629.json", "ZP5K-20261213-021629.norixraw"});
    // Sorted to match entriesOf's name order.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> found;
    for (const auto& [name, entry] : entriesOf(folder)) {
        found.push_back(name);
    }
    EXPECT_EQ(found, expected);
}

/// A disk that takes `delay` for every flush, for the process that sets it.
void slowDisk(std::chrono::milliseconds delay) {
    // Replaces the flush step with a delay followed by fsync, whose result is returned so a flush
    // failure still reaches the writer; called only in a forked child, so the parent's flushes
    // keep their speed.
    fileWritingOptions().flush = [delay](int fd) {
        std::this_thread::sleep_for(delay);
        return ::fsync(fd);
    };
}

/// What kills left in a folder of record pairs.
struct KillOutcome {
    // Images whose naming file is present.
    int completePairs = 0;
    /// Images (backup images, pending targets) named without the file that names them.
    int unfinishedPairs = 0;
    // Entries starting with '.', left by killed saves that used named temporaries.
    int hiddenFiles = 0;
};

/// Kills, at random moments, a process that saves record pairs over and over on a slow disk
/// (backup image and manifest, pending target and record, alternately), then checks every name
/// in `folder`: a file under a record's name is whole and read-only, and the file that names the
/// other never stands without it. Returns what was found.
KillOutcome killPairSaves(const fs::path& folder, bool unnamedTemporaries, int kills) {
    // With 10 ms per flush, each pair save takes long enough for kills to land inside it.
    constexpr auto flushDelay = std::chrono::milliseconds(10);
    const Bytes image = patterned(130'000, 5);
    const std::string manifest(3'000, 'm');
    const unsigned seed = 20261213;
    std::mt19937 random(seed);
    // A pair save flushes three times; the kills spread over about three saves.
    std::uniform_int_distribution<int> delayMicroseconds(0, 9 * 10'000);
    for (int kill = 0; kill < kills; ++kill) {
        const auto killAfter = std::chrono::microseconds(delayMicroseconds(random));
        const pid_t child = ::fork();
        // A failed fork returns an empty outcome, which the callers' completePairs check then
        // reports.
        if (child < 0) {
            ADD_FAILURE() << "fork";
            return {};
        }
        if (child == 0) {
            slowDisk(flushDelay);
            // Set after the fork, so only the child uses this mode.
            fileWritingOptions().unnamedTemporaries = unnamedTemporaries;
            try {
                for (int save = 0;; ++save) {
                    // Names include the kill and save numbers, so no two saves collide and EEXIST
                    // never stops the loop.
                    const std::string stem =
                        folder / ("ZP5K-" + std::to_string(kill) + "-" + std::to_string(save));
                    if (save % 2 == 0) {
                        writeRecordFiles({{stem + ".norixraw", image}, {stem + ".json", manifest}});
                    } else {
                        writeRecordFiles({{stem + "-pending-target.norixraw", image},
                                          {stem + "-pending.json", manifest}});
                    }
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself";
    }

    KillOutcome outcome;
    const auto entries = entriesOf(folder);
    for (const auto& [name, entry] : entries) {
        // Hidden temporaries are counted, not checked, since they may hold partial data.
        if (name.front() == '.') {
            ++outcome.hiddenFiles;
            continue;
        }
        const bool isImage = name.ends_with(".norixraw");
        // Every visible file must be whole: images equal image and every other file equals
        // manifest.
        EXPECT_EQ(entry.contents, isImage ? image : Bytes(manifest.begin(), manifest.end()))
            << "seed " << seed << ": " << name << " is not whole";
        // Every visible record file is read-only.
        EXPECT_EQ(entry.mode, 0444u) << name;
        // "X-pending-target.norixraw" minus its 16-character "-target.norixraw" gives
        // "X-pending.json"; "X.norixraw" minus its 9-character ".norixraw" gives "X.json".
        const std::string naming = isImage ? (name.ends_with("-pending-target.norixraw")
                                                  ? name.substr(0, name.size() - 16) + ".json"
                                                  : name.substr(0, name.size() - 9) + ".json")
                                           : std::string();
        if (isImage) {
            // An image without its manifest is allowed and counted as unfinished: the kill fell
            // between naming the image and naming the manifest.
            const bool named = entries.contains(naming);
            (named ? outcome.completePairs : outcome.unfinishedPairs) += 1;
        } else {
            // The reverse mapping: "X-pending.json" needs "X-pending-target.norixraw" and "X.json"
            // needs "X.norixraw".
            const std::string named = name.ends_with("-pending.json")
                                          ? name.substr(0, name.size() - 5) + "-target.norixraw"
                                          : name.substr(0, name.size() - 5) + ".norixraw";
            // A manifest standing alone would name an image that is not there, which the save
            // order must rule out.
            EXPECT_TRUE(entries.contains(named)) << name << " names an image that is not there";
        }
    }
    return outcome;
}

TEST(RecordFileKillTest, AKilledSaveOnASlowDiskLeavesNoName) {
    test_support::TempFolder temp;
    // O_TMPFILE creates a file with no name in the folder; if the open fails, this file system
    // offers no unnamed temporaries.
    const int probe = ::open(temp.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) {
        GTEST_SKIP() << "this file system has no unnamed temporary files";
    }
    ::close(probe);
    const KillOutcome outcome = killPairSaves(temp.path(), true, 20);
    // With unnamed temporaries a killed save leaves nothing hidden, since its partial file never
    // had a name.
    EXPECT_EQ(outcome.hiddenFiles, 0);
    EXPECT_GT(outcome.completePairs, 0)
        << "no save completed before a kill: the waits are too short";
    // RecordProperty stores the counts in the test report for inspection.
    RecordProperty("complete_pairs", outcome.completePairs);
    RecordProperty("unfinished_pairs", outcome.unfinishedPairs);
}

/// Without unnamed temporary files a kill can leave a hidden temporary file, never a partial file
/// under a record's name; the next save removes it once it is a day old.
TEST(RecordFileKillTest, WithoutUnnamedFilesAKillLeavesAtMostAHiddenFile) {
    test_support::TempFolder temp;
    const KillOutcome outcome = killPairSaves(temp.path(), false, 20);
    // Hidden files are not asserted on here, since a kill may leave one.
    EXPECT_GT(outcome.completePairs, 0)
        << "no save completed before a kill: the waits are too short";
    RecordProperty("complete_pairs", outcome.completePairs);
    RecordProperty("unfinished_pairs", outcome.unfinishedPairs);
    RecordProperty("hidden_files", outcome.hiddenFiles);
}

}  // namespace
}  // namespace ferrolink
