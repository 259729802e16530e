/*
 * Compresses and expands whole buffers in memory with zlib's gzip format. Both directions run the
 * same loop: Feed hands over input when zlib has used up the last piece, and each round's output
 * goes through a fixed stack buffer onto the result. The zlib state is released before a failure
 * of the loop is thrown.
 */
#include "engine/crypto/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine::crypto {
namespace {
constexpr std::size_t kChunk = 4096;
// 15 window bits, plus 16 for a gzip header and trailer in place of zlib's.
constexpr int kGzipWindowBits = 15 + 16;

std::runtime_error ZlibError(const z_stream& stream, int code) {
    // zlib may leave msg null, and the code's general text stands in for it then.
    return std::runtime_error(stream.msg ? stream.msg : zError(code));
}

// Feeds zlib at most what its 32-bit counters take.
void Feed(z_stream& stream, const std::uint8_t*& next, std::size_t& left) {
    auto n = static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
    stream.next_in = const_cast<Bytef*>(next);
    stream.avail_in = n;
    next += n;
    left -= n;
}
}  // namespace

Bytes Gzip::Compress(ByteView bytes) {
    z_stream stream{};
    int code =
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) throw ZlibError(stream, code);
    Bytes out;
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    std::uint8_t buffer[kChunk];
    do {
        if (stream.avail_in == 0) Feed(stream, next, left);
        // Z_FINISH may be given only once the last piece is handed over. Empty input starts with
        // it and still gives a complete gzip stream.
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_out = buffer;
        stream.avail_out = kChunk;
        code = deflate(&stream, flush);
        if (code == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            throw ZlibError(stream, code);
        }
        out.insert(out.end(), buffer, buffer + (kChunk - stream.avail_out));
    } while (code != Z_STREAM_END);
    deflateEnd(&stream);
    return out;
}

Bytes Gzip::Decompress(ByteView bytes) {
    z_stream stream{};
    int code = inflateInit2(&stream, kGzipWindowBits);
    if (code != Z_OK) throw ZlibError(stream, code);
    Bytes out;
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    std::uint8_t buffer[kChunk];
    for (;;) {
        if (stream.avail_in == 0) {
            // Input is used up without a stream end having been seen, which also covers empty
            // input.
            if (left == 0) {
                inflateEnd(&stream);
                throw std::runtime_error("the gzip stream ends too early");
            }
            Feed(stream, next, left);
        }
        stream.next_out = buffer;
        stream.avail_out = kChunk;
        code = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that this call could make no progress; the next round brings fresh
        // input or room.
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            z_stream failed = stream;
            inflateEnd(&stream);
            throw ZlibError(failed, code);
        }
        out.insert(out.end(), buffer, buffer + (kChunk - stream.avail_out));
        if (code == Z_STREAM_END) {
            // A gzip file may hold several members one after another.
            if (stream.avail_in == 0 && left == 0) break;
            // The reset keeps next_in and avail_in, so the next member is read from where this one
            // ended.
            inflateReset(&stream);
        }
    }
    inflateEnd(&stream);
    return out;
}

}  // namespace engine::crypto
