#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Opens the regular file at `path` for reading, as every file the program reads is opened, and
/// returns its descriptor (the caller closes it) and, when `size` is given, the file's size. The
/// kind is checked before the open, so that a device or a FIFO is never opened, and again on the
/// open file, in case the name changed hands in between; the open does not wait, should it meet
/// a FIFO after all. Throws std::filesystem::filesystem_error with the path: the platform's text
/// when the file cannot be opened, "Is a directory" for a folder, FileKindError::notRegular for a
/// device, a FIFO or a socket.
int openRegularFile(const std::filesystem::path& path, std::uint64_t* size = nullptr);

/// Reads the open file `fd` (opened from `path` with openRegularFile, `size` bytes long then) to
/// its end, one piece at a time: each read goes into the room `room` gives, a read interrupted by
/// a signal is made again, and `took` is told how many bytes each read brought. A file that grew
/// since it was opened is read on. Throws std::filesystem::filesystem_error with `path`: "File too
/// large" before anything is read when `size` is over `limit`, and as soon as more than `limit`
/// bytes have come; the platform's text when a read fails.
void readInPieces(int fd, std::uint64_t size, std::uint64_t limit,
                  const std::filesystem::path& path,
                  const std::function<std::span<std::byte>()>& room,
                  const std::function<void(std::size_t count)>& took);

/// Every byte of the regular file at `path` (a symbolic link to one is followed), opened with
/// openRegularFile, so reading a device or a FIFO neither blocks nor has effects. Throws what
/// that throws, the platform's text when the file cannot be read, and "File too large" when the
/// file holds more than `limit` bytes (a wrong file is not read to its end).
Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit);

/// The same, as text.
std::string readFileText(const std::filesystem::path& path, std::size_t limit);

/// The same into `buffer`, whose storage is kept from call to call, so that reading thousands of
/// small files allocates almost nothing.
void readFileText(const std::filesystem::path& path, std::size_t limit, std::string& buffer);

}  // namespace ferrolink
