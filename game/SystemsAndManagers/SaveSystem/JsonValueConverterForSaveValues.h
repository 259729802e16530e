#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Utilities/DateTime.h"
#include "engine/core/Json.h"

// Writes and reads the plain values of saved records in their save-file forms. It keeps no state
// between calls; every reading or writing of a record makes its own instance.
//
// Forms: whole numbers as JSON integers; nullable numbers as null when empty; texts as strings
// (null when absent); flags as true/false; floats as the shortest number that reads back to the
// same 32-bit value ("2.0", "0.1", "1E-05", "1E+10"), with "NaN", "Infinity" and "-Infinity" as
// strings; date-times as "dd.MM.yyyy HH:mm:ss". Reading is lenient: whole numbers also from floats
// (halves to even) and strings, floats also from strings with ",", "." or "/" as decimal separator,
// flags also from "true"/"false" strings and numbers, texts also from numbers and flags. A value
// that does not convert, or a whole number outside 32 bits, throws std::runtime_error.
class JsonValueConverterForSaveValues {
public:
    // The kinds handled, in order: whole number, nullable whole number, text, flag, float,
    // nullable float, date-time.
    std::vector<std::type_index> types;

    JsonValueConverterForSaveValues();

    engine::Json WriteJson(int value) const;
    engine::Json WriteJson(const std::optional<int>& value) const;
    engine::Json WriteJson(const std::string& value) const;
    engine::Json WriteJson(const std::optional<std::string>& value) const;
    engine::Json WriteJson(bool value) const;
    engine::Json WriteJson(float value) const;
    engine::Json WriteJson(const std::optional<float>& value) const;
    engine::Json WriteJson(const DateTime& value) const;
    engine::Json WriteJson(const char* value) const = delete;

    // The value of kind T read from the JSON value; an empty optional for null where T has one.
    template <typename T>
    T ReadJson(const engine::Json& reader) const;

    // Whether T is one of the kinds (an absent-able text counts as text).
    template <typename T>
    static constexpr bool CanConvert() {
        using U = std::remove_cvref_t<T>;
        return std::is_same_v<U, int> || std::is_same_v<U, std::optional<int>> ||
               std::is_same_v<U, std::string> || std::is_same_v<U, std::optional<std::string>> ||
               std::is_same_v<U, bool> || std::is_same_v<U, float> ||
               std::is_same_v<U, std::optional<float>> || std::is_same_v<U, DateTime>;
    }
    bool CanConvert(std::type_index type) const;

    // The text of a JSON value in the save file's forms: every character outside ASCII escaped as
    // \uXXXX and every float written as a float of a record is ("1E-05", "2.0"). Compact when
    // indent is negative, else indented by that many blanks.
    std::string ToText(const engine::Json& json, int indent = -1) const;
    // The same, compact, appended to `out`; and a text as ToText writes a JSON string of it.
    void AppendText(const engine::Json& json, std::string& out) const;
    static void AppendQuoted(std::string_view text, std::string& out);
    // The JSON number text of a finite float: the fewest significant digits (at most 9) that read
    // back to the same value; an exponent below 0.0001 and where the whole places outnumber both 7
    // and those digits ("1E+10"); ".0" after a whole value without exponent ("2.0").
    static std::string FloatText(float value);
};

template <>
int JsonValueConverterForSaveValues::ReadJson<int>(const engine::Json& reader) const;
template <>
std::optional<int> JsonValueConverterForSaveValues::ReadJson<std::optional<int>>(
    const engine::Json& reader) const;
template <>
std::string JsonValueConverterForSaveValues::ReadJson<std::string>(const engine::Json& reader) const;
template <>
std::optional<std::string> JsonValueConverterForSaveValues::ReadJson<std::optional<std::string>>(
    const engine::Json& reader) const;
template <>
bool JsonValueConverterForSaveValues::ReadJson<bool>(const engine::Json& reader) const;
template <>
float JsonValueConverterForSaveValues::ReadJson<float>(const engine::Json& reader) const;
template <>
std::optional<float> JsonValueConverterForSaveValues::ReadJson<std::optional<float>>(
    const engine::Json& reader) const;
template <>
DateTime JsonValueConverterForSaveValues::ReadJson<DateTime>(const engine::Json& reader) const;
