#pragma once
// gzip compression and expansion of byte arrays; one operation at a time in the process.
#include <cstdint>
#include <istream>
#include <mutex>
#include <ostream>
#include <vector>

class BytesCompressor {
public:
    // Held by CompressBuffer and DeCompressBuffer for their whole run.
    static std::mutex lockObject;

    // A gzip stream (RFC 1952) holding the bytes.
    static std::vector<std::uint8_t> CompressBuffer(const std::vector<std::uint8_t>& bytes);
    // The bytes a gzip stream holds; throws std::runtime_error for a damaged or truncated stream.
    static std::vector<std::uint8_t> DeCompressBuffer(const std::vector<std::uint8_t>& bytes);
    // Copies everything from src to dest, 4096 bytes at a time.
    static void CopyTo(std::istream& src, std::ostream& dest);
};
