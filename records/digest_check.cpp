/*
 * Checks the images that a fleet ledger's records point to against the SHA-256 each record holds.
 * imagesOf collects each image path once, stats it and flags a wrong size at once. checkDigests
 * then hashes the rest in parallel, counting files and bytes for the progress callback. Finally it
 * appends every problem to the ledger and sorts the problems by file.
 */
#include "records/digest_check.hpp"

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <optional>

#include "formats/rcd_document.hpp"
#include "records/file_digest.hpp"
#include "records/folder_scan.hpp"
#include "records/parallel_work.hpp"

namespace ferrolink::records {

namespace {

// One image to check: its recorded digest, its size for progress (zero when it will not be
// hashed), its modification time and the problem found, if any.
struct CheckedImage {
    std::filesystem::path image;
    std::string recordedDigest;
    std::uint64_t size = 0;
    WallTime modified{};
    std::optional<LedgerProblem> problem;
};

std::vector<CheckedImage> imagesOf(const FleetLedger& ledger) {
    // Keyed by path, so an image named by several events is checked only once, against the digest
    // of the first event that names it, and images come out in path order.
    std::map<std::string, std::string> digests;
    for (const RadioHistory& radio : ledger.radios) {
        for (const RecordEvent& event : radio.events) {
            digests.try_emplace(event.image.native(), event.imageDigest);
        }
    }
    std::vector<CheckedImage> images;
    for (const auto& [image, digest] : digests) {
        struct stat status {};
        // lstat does not follow a link, so a link in an image's place does not count as a regular
        // file here.
        if (::lstat(image.c_str(), &status) != 0) {
            continue;  // not there: the ledger already names it
        }
        CheckedImage checked;
        checked.image = image;
        checked.recordedDigest = digest;
        checked.modified = modificationTime(status);
        // Anything else put in the image's place is left to the reading, which refuses it.
        checked.size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
        if (S_ISREG(status.st_mode) && checked.size != radioImageSize) {
            // Damaged, and said at once: no image of another size is worth reading.
            checked.problem = LedgerProblem{LedgerProblemKind::wrongSize,
                                            checked.image,
                                            std::to_string(checked.size) + " bytes",
                                            checked.recordedDigest,
                                            {},
                                            checked.modified};
            // Set to zero so the progress bytesTotal does not count a file that will never be
            // read.
            checked.size = 0;
        }
        images.push_back(std::move(checked));
    }
    return images;
}

}  // namespace

std::size_t checkDigests(FleetLedger& ledger, const CheckProgressCallback& progress,
                         unsigned threads) {
    std::vector<CheckedImage> images = imagesOf(ledger);
    CheckProgress total;
    total.filesTotal = images.size();
    for (const CheckedImage& image : images) {
        total.bytesTotal += image.size;
    }
    std::atomic<std::size_t> filesDone{0};
    std::atomic<std::uint64_t> bytesDone{0};
    const auto report = [&] {
        if (progress) {
            CheckProgress now = total;
            now.filesDone = filesDone.load();
            // Clamped so the bytes reported never exceed the total.
            now.bytesDone = std::min(bytesDone.load(), total.bytesTotal);
            progress(now);
        }
    };
    forEachInParallel(
        images.size(),
        [&](std::size_t i) {
            CheckedImage& checked = images[i];
            // A wrongSize image is not hashed but is still counted as done, so filesDone reaches
            // filesTotal.
            if (checked.problem) {
                ++filesDone;
                return;
            }
            try {
                const std::string actual = sha256OfFile(
                    checked.image, radioImageSize, [&](std::size_t count) { bytesDone += count; });
                if (actual != checked.recordedDigest) {
                    checked.problem = LedgerProblem{LedgerProblemKind::digestMismatch,
                                                    checked.image,
                                                    "SHA-256 differs from the record",
                                                    checked.recordedDigest,
                                                    actual,
                                                    checked.modified};
                }
            } catch (const std::exception& error) {
                // Any failure to open or read the file, including one that is not a regular file,
                // becomes an unreadable problem carrying the error's text.
                checked.problem = LedgerProblem{LedgerProblemKind::unreadable,
                                                checked.image,
                                                error.what(),
                                                {},
                                                {},
                                                checked.modified};
            }
            ++filesDone;
        },
        threads, report);

    for (CheckedImage& checked : images) {
        if (checked.problem) {
            ledger.problems.push_back(std::move(*checked.problem));
        }
    }
    // The sort is stable, so for the same file the problems already in the ledger stay ahead of
    // the ones added here.
    std::stable_sort(
        ledger.problems.begin(), ledger.problems.end(),
        [](const LedgerProblem& a, const LedgerProblem& b) { return a.file < b.file; });
    return images.size();
}

}  // namespace ferrolink::records
