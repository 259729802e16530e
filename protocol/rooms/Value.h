#pragma once
// Typed values of the room service: properties, remote-call arguments and stream values. Each value
// travels with its type.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace protocol::rooms {

struct Float3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Float3&) const = default;
};

struct Float4 {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Float4&) const = default;
};

// None (in a property change: remove the key), flag, 32-bit integer, 32-bit float, text, vector of
// three floats, rotation of four floats (x, y, z, w).
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Float3, Float4>;
using Values = std::vector<Value>;
// Keys in order; a key holds one value.
using Properties = std::map<std::string, Value>;

enum class ValueType : std::uint8_t {
    None = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    Text = 4,
    Vector3 = 5,
    Rotation = 6
};

inline ValueType TypeOf(const Value& value) {
    return static_cast<ValueType>(value.index());
}
const char* TypeName(ValueType type);

// The text of a text value; none for every other type.
std::optional<std::string> TextOf(const Value& value);
inline bool IsNone(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

// Applies a change table: a none value removes its key, any other sets it.
void ApplyChanges(Properties& target, const Properties& changes);

}  // namespace protocol::rooms
