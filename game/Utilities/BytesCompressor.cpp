/*
 * Both directions of gzip run under one process-wide lock and rethrow a standard exception as a
 * runtime_error that starts with the method's name.
 */
#include "Utilities/BytesCompressor.h"

#include <stdexcept>
#include <string>

#include "engine/crypto/Gzip.h"

std::mutex BytesCompressor::lockObject;

namespace {
constexpr std::size_t kChunk = 4096;
}  // namespace

std::vector<std::uint8_t> BytesCompressor::CompressBuffer(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(lockObject);
    try {
        return engine::crypto::Gzip::Compress(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("BytesCompressor.CompressBuffer: ") + e.what());
    }
}

std::vector<std::uint8_t> BytesCompressor::DeCompressBuffer(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(lockObject);
    try {
        return engine::crypto::Gzip::Decompress(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("BytesCompressor.DeCompressBuffer: ") + e.what());
    }
}

void BytesCompressor::CopyTo(std::istream& src, std::ostream& dest) {
    char buffer[kChunk];
    for (;;) {
        src.read(buffer, kChunk);
        // A read that comes up short sets the stream's fail state, so the loop goes by the count:
        // 5000 bytes leave as 4096, then 904, and a count of 0 ends it.
        std::streamsize n = src.gcount();
        if (n == 0) break;
        dest.write(buffer, n);
    }
}
