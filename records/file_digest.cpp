#include "records/file_digest.hpp"

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ferrolink::records {

namespace {

constexpr std::size_t pieceSize = 1024 * 1024;

[[noreturn]] void fail(const char* step, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(step, path,
                                            std::error_code(error, std::generic_category()));
}

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

struct DescriptorClose {
    void operator()(const int* fd) const { ::close(*fd); }
};

}  // namespace

std::string sha256OfFile(const std::filesystem::path& path, std::uint64_t limit,
                         const std::function<void(std::size_t)>& onRead) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, &size);
    const std::unique_ptr<const int, DescriptorClose> closer(&fd);
    if (size > limit) {
        fail("cannot read file", path, EFBIG);
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::uint64_t done = 0;

    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    // One buffer per thread, kept: a check reads thousands of files.
    thread_local std::vector<unsigned char> buffer(pieceSize);
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fail("cannot read file", path, errno);
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::uint64_t>(count);
        if (done > limit) {
            fail("cannot read file", path, EFBIG);  // it grew while it was read
        }
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count));
        if (onRead) {
            onRead(static_cast<std::size_t>(count));
        }
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    return lowerHex(digest.data(), length);
}

}  // namespace ferrolink::records
