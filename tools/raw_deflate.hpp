#pragma once

// Raw deflate (no zlib header or trailer), the form in which the program's baseline images are
// stored; the programs in tools/ and fuzz/ that write such images share it.

#include <zlib.h>

#include <stdexcept>

#include "formats/byte_buffer.hpp"

namespace ferrolink::tools {

/// `bytes` as a raw deflate stream at the best compression; the same bytes come out on every run.
inline Bytes deflateRaw(const Bytes& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("deflate did not finish");
    }
    return out;
}

}  // namespace ferrolink::tools
