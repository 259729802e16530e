/*
 * Does the CBOR encoding and decoding behind the header's templates; malformed bytes make
 * from_cbor throw.
 */
#include "Utilities/ByteSerializer.h"

std::vector<std::uint8_t> ByteSerializer::ToBytes(const engine::Json& value) {
    return engine::Json::to_cbor(value);
}

engine::Json ByteSerializer::FromBytes(const std::vector<std::uint8_t>& bytes) {
    return engine::Json::from_cbor(bytes);
}
