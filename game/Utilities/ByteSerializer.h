#pragma once
// Turns an object into bytes and back: the object's JSON form in the binary CBOR encoding. Any type
// with a JSON converter serves.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Json.h"

class ByteSerializer {
public:
    // No object gives no bytes.
    template <typename T>
    static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(const T* obj) {
        if (!obj) return std::nullopt;
        return ToBytes(engine::Json(*obj));
    }
    static std::optional<std::vector<std::uint8_t>> ObjectToByteArray(std::nullptr_t) { return std::nullopt; }

    // Throws when the bytes are not such an encoding or do not convert to T.
    template <typename T>
    static T ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes) {
        return FromBytes(arrBytes).template get<T>();
    }

private:
    static std::vector<std::uint8_t> ToBytes(const engine::Json& value);
    static engine::Json FromBytes(const std::vector<std::uint8_t>& bytes);
};
