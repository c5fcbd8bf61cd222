#include "link/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ferrolink {

namespace {

[[noreturn]] void fail(const char* step, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(step, path,
                                            std::error_code(error, std::generic_category()));
}

/// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now and returns the errno of close, or 0.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

void syncFolder(const std::filesystem::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("cannot open folder to sync", folder, errno);
    }
    if (::fsync(fd.get()) != 0) {
        fail("cannot sync folder", folder, errno);
    }
}

}  // namespace

void createRecordFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
}

void writeRecordFile(const std::filesystem::path& path, const std::uint8_t* data,
                     std::size_t size) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        fail("cannot create record file", path, errno);
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd.get(), data + written, size - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write record file", path, errno);
        }
        if (count == 0) {
            fail("cannot write record file", path, EIO);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fchmod(fd.get(), 0444) != 0) {
        fail("cannot make record file read-only", path, errno);
    }
    if (::fsync(fd.get()) != 0) {
        fail("cannot sync record file", path, errno);
    }
    if (const int error = fd.close(); error != 0) {
        fail("cannot close record file", path, error);
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    syncFolder(folder);
}

void writeRecordFile(const std::filesystem::path& path, const Bytes& contents) {
    writeRecordFile(path, contents.data(), contents.size());
}

void writeRecordFile(const std::filesystem::path& path, std::string_view contents) {
    writeRecordFile(path, reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
}

}  // namespace ferrolink
