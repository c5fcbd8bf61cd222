#include "programming/raw_inflate.hpp"

#include <zlib.h>

namespace ferrolink {

std::optional<Bytes> inflateRaw(const Bytes& deflated, std::size_t expectedSize) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        return std::nullopt;
    }
    // One spare byte tells a stream that runs long from one that ends exactly at the size.
    Bytes out(expectedSize + 1);
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0) {
        status = inflate(&stream, Z_FINISH);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // the input ran out before the end of the stream
        }
    }
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != expectedSize) {
        return std::nullopt;
    }
    out.resize(expectedSize);
    return out;
}

}  // namespace ferrolink
