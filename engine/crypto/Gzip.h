#pragma once
// gzip streams (RFC 1952) of byte buffers, on zlib.
#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class Gzip {
public:
    // A gzip stream holding the bytes.
    static Bytes Compress(ByteView bytes);
    // The bytes a gzip stream holds (every member of a stream of several, one after the other);
    // throws std::runtime_error, naming zlib's reason, for a damaged or truncated stream.
    static Bytes Decompress(ByteView bytes);
};

}  // namespace engine::crypto
