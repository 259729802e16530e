/*
 * Helpers over the typed values: names for their types, access to a text, and the merging of a
 * change table into a property table.
 */
#include "protocol/rooms/Value.h"

namespace protocol::rooms {

const char* TypeName(ValueType type) {
    switch (type) {
        case ValueType::None:
            return "none";
        case ValueType::Bool:
            return "flag";
        case ValueType::Int:
            return "integer";
        case ValueType::Float:
            return "float";
        case ValueType::Text:
            return "text";
        case ValueType::Vector3:
            return "vector";
        case ValueType::Rotation:
            return "rotation";
    }
    // Reached only by a number cast to ValueType that matches no enumerator.
    return "unknown";
}

std::optional<std::string> TextOf(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

// Keys that `changes` does not mention stay as they are, and removing an absent key does nothing.
// The two tables must be different objects, since erasing from the table being walked would break
// the loop.
void ApplyChanges(Properties& target, const Properties& changes) {
    for (const auto& [key, value] : changes) {
        if (IsNone(value))
            target.erase(key);
        else
            target[key] = value;
    }
}

}  // namespace protocol::rooms
