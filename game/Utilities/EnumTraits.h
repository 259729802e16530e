#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

// The names and values of an enumeration, for parsing by name, stepping through its values and
// JSON. An enumeration gets them by a specialisation next to its declaration:
//
//   template <>
//   struct EnumTraits<GameModeManager::Map> {
//       static constexpr std::array<EnumEntry<GameModeManager::Map>, 3> entries{{
//           {GameModeManager::Map::CITY, "CITY"}, ...}};
//       // static constexpr bool byName = true;  only for enumerations that JSON writes by name
//   };
template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <typename E>
struct EnumTraits;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::entries;
};

// Whether JSON texts hold the enumeration by its value names rather than by its numbers.
template <typename E>
constexpr bool EnumGoesByName() {
    if constexpr (requires { EnumTraits<E>::byName; })
        return EnumTraits<E>::byName;
    else
        return false;
}

// The name of a defined value; none for a number the enumeration does not name.
template <NamedEnum E>
std::optional<std::string_view> EnumName(E value) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.value == value) return entry.name;
    return std::nullopt;
}
