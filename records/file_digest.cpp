/*
 * Computes a file's SHA-256 with OpenSSL, feeding it piece by piece from a reused per-thread
 * buffer and reporting each piece's size to an optional callback.
 */
#include "records/file_digest.hpp"

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ferrolink::records {

namespace {

// One MiB per piece; the per-thread buffer is this size.
constexpr std::size_t pieceSize = 1024 * 1024;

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
    // Closes the descriptor on every way out, including a throw from the reading.
    const std::unique_ptr<const int, DescriptorClose> closer(&fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    // One buffer per thread, kept: a check reads thousands of files.
    thread_local std::vector<unsigned char> buffer(pieceSize);
    // readInPieces applies the size limit and fills the buffer; each filled count is hashed before
    // the next piece overwrites it.
    readInPieces(
        fd, size, limit, path, [] { return std::as_writable_bytes(std::span(buffer)); },
        [&](std::size_t count) {
            EVP_DigestUpdate(context.get(), buffer.data(), count);
            if (onRead) {
                onRead(count);
            }
        });
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    // SHA-256 yields 32 bytes, so the result is 64 hexadecimal digits.
    return lowerHex(digest.data(), length);
}

}  // namespace ferrolink::records
