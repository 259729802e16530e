/*
 * Turns plain values into JSON values, reads them back, and renders JSON as text. The WriteJson
 * overloads build a value, while the ReadJson specialisations switch on the kind of JSON value
 * found and throw when it does not fit. ToText and AppendText share the recursive WriteText, which
 * sends strings to AppendString and floats to FloatText. The optional number readers only add a
 * null check to the plain ones; for texts it is the other way round, the plain reader building on
 * the optional one.
 */
#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "Utilities/Extensions.h"
#include "Utilities/NumberFormat.h"

namespace {

// Returns the error and leaves the throw to the caller, so the compiler sees that the branch ends
// there. The message quotes the whole JSON value.
std::runtime_error CannotConvert(const engine::Json& value, const char* kind) {
    return std::runtime_error("Could not convert " + value.dump() + " to " + kind);
}

int ToInt32(double rounded, const engine::Json& source) {
    // Written as a negated range test so that NaN fails too, since every comparison with NaN is
    // false. The test must come before the cast, because casting a double outside the int range is
    // undefined.
    if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX)))
        throw std::runtime_error("Value " + source.dump() + " is outside the range of a 32-bit whole number");
    return static_cast<int>(rounded);
}

// The decimal separator of a float saved as text: "," first, then ".", then "/".
const NumberFormat& FormatOf(const std::string& text) {
    // The first match decides for the whole text: "1.234,5" goes to the comma format although it
    // also holds a point. A text without a separator, such as "12", uses the point format.
    if (text.find(',') != std::string::npos) return Extensions::CommaCulture();
    if (text.find('.') != std::string::npos) return Extensions::PointCulture();
    if (text.find('/') != std::string::npos) return Extensions::LineCulture();
    return Extensions::PointCulture();
}

}  // namespace

JsonValueConverterForSaveValues::JsonValueConverterForSaveValues()
    : types{typeid(int),   typeid(std::optional<int>),   typeid(std::string), typeid(bool),
            typeid(float), typeid(std::optional<float>), typeid(DateTime)} {}

bool JsonValueConverterForSaveValues::CanConvert(std::type_index type) const {
    // The types list has no entry for the optional text, so it is accepted here to agree with the
    // CanConvert template.
    if (type == std::type_index(typeid(std::optional<std::string>))) return true;
    for (const auto& t : types)
        if (t == type) return true;
    return false;
}

engine::Json JsonValueConverterForSaveValues::WriteJson(int value) const {
    return value;
}

engine::Json JsonValueConverterForSaveValues::WriteJson(const std::optional<int>& value) const {
    // Both branches name engine::Json, because the conditional needs one common type.
    return value ? engine::Json(*value) : engine::Json(nullptr);
}

engine::Json JsonValueConverterForSaveValues::WriteJson(const std::string& value) const {
    return value;
}

engine::Json JsonValueConverterForSaveValues::WriteJson(const std::optional<std::string>& value) const {
    return value ? engine::Json(*value) : engine::Json(nullptr);
}

engine::Json JsonValueConverterForSaveValues::WriteJson(bool value) const {
    return value;
}

engine::Json JsonValueConverterForSaveValues::WriteJson(float value) const {
    // JSON numbers cannot express these values, so they become strings before any digits are
    // produced.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The JSON writer prints a double as its shortest text, so hand it the double nearest to the
    // float's shortest text: 0.1f is written 0.1, not 0.10000000149011612.
    char buffer[32];
    // The text is not zero-terminated, so the returned end pointer marks where it stops.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    // Guards the round trip: if the parsed double does not narrow back to the same float, the
    // exact widened value is used, at the price of a longer text.
    if (NumberFormat::NarrowToSingle(shortest) != value) shortest = static_cast<double>(value);
    return shortest;
}

std::string JsonValueConverterForSaveValues::FloatText(float value) {
    std::string text = NumberFormat::EnUS().Format(value);
    // Keeps a whole float recognisable as a float: "2" becomes "2.0", while "0.1" and "1E-05"
    // already hold a point or an exponent and stay as they are.
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}

namespace {

// A JSON string as the JSON writer writes it with every character outside ASCII escaped; the
// writer itself serves texts that hold such characters.
void AppendString(std::string_view text, std::string& out) {
    // Bytes are taken as unsigned, since on platforms with signed char a byte such as 0xC3 would
    // be negative and miss the test. One such byte hands over the whole text, so nothing may be
    // appended to out before this loop ends.
    for (unsigned char c : text)
        if (c >= 0x80) {
            out += engine::Json(std::string(text)).dump(-1, ' ', true);
            return;
        }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c <= 0x1F || c == 0x7F) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

template <typename N>
void AppendNumber(N value, std::string& out) {
    // The longest 64-bit numbers take 20 characters, as in -9223372036854775808, so the buffer
    // cannot run out.
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Appends one value and, by calling itself, everything nested in it. The depth is the nesting
// level of this value: its members are indented one level deeper and its closing bracket returns
// to its own level. With indent 2 at depth 0, members start after 2 blanks and the closing brace
// after none.
void WriteText(const engine::Json& json, int indent, int depth, std::string& out) {
    auto newLine = [&](int level) {
        // A negative indent suppresses line breaks; an indent of 0 still breaks lines, only
        // without blanks.
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * level), ' ');
    };
    switch (json.type()) {
        case engine::Json::value_t::object: {
            // Handled apart, because the steps below would put a line break between the brackets
            // of an empty object when indenting.
            if (json.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (auto it = json.begin(); it != json.end(); ++it) {
                // The comma goes before each member but the first, so none is left trailing.
                if (!first) out += ',';
                first = false;
                newLine(depth + 1);
                AppendString(it.key(), out);
                out += indent < 0 ? ":" : ": ";
                WriteText(it.value(), indent, depth + 1, out);
            }
            newLine(depth);
            out += '}';
            return;
        }
        case engine::Json::value_t::array: {
            if (json.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& item : json) {
                if (!first) out += ',';
                first = false;
                newLine(depth + 1);
                WriteText(item, indent, depth + 1, out);
            }
            newLine(depth);
            out += ']';
            return;
        }
        case engine::Json::value_t::number_float: {
            // Every float of a record is a 32-bit value; a number beyond that range (or one with no
            // JSON form) is written as the JSON writer writes it.
            const float value = NumberFormat::NarrowToSingle(json.get<double>());
            // Digits beyond the precision of a 32-bit float are lost here, even when the JSON
            // value held them as a double.
            out += std::isfinite(value) ? JsonValueConverterForSaveValues::FloatText(value)
                                        : json.dump(-1, ' ', true);
            return;
        }
        case engine::Json::value_t::string:
            // Borrows the stored string by reference, avoiding a copy for each text written.
            AppendString(json.get_ref<const std::string&>(), out);
            return;
        case engine::Json::value_t::number_integer:
            AppendNumber(json.get<std::int64_t>(), out);
            return;
        case engine::Json::value_t::number_unsigned:
            AppendNumber(json.get<std::uint64_t>(), out);
            return;
        case engine::Json::value_t::boolean:
            out += json.get<bool>() ? "true" : "false";
            return;
        case engine::Json::value_t::null:
            out += "null";
            return;
        default:
            out += json.dump(-1, ' ', true);
            return;
    }
}

}  // namespace

std::string JsonValueConverterForSaveValues::ToText(const engine::Json& json, int indent) const {
    std::string out;
    WriteText(json, indent, 0, out);
    return out;
}

void JsonValueConverterForSaveValues::AppendText(const engine::Json& json, std::string& out) const {
    WriteText(json, -1, 0, out);
}

void JsonValueConverterForSaveValues::AppendQuoted(std::string_view text, std::string& out) {
    AppendString(text, out);
}

engine::Json JsonValueConverterForSaveValues::WriteJson(const std::optional<float>& value) const {
    // Goes through the float overload, so a present NaN or infinity becomes a string here as well.
    return value ? WriteJson(*value) : engine::Json(nullptr);
}

engine::Json JsonValueConverterForSaveValues::WriteJson(const DateTime& value) const {
    return Extensions::ConvertDateTimeToString(value);
}

template <>
int JsonValueConverterForSaveValues::ReadJson<int>(const engine::Json& reader) const {
    switch (reader.type()) {
        case engine::Json::value_t::number_integer:
            // Going through double is exact up to 2^53. Larger magnitudes may be rounded but stay
            // far outside the 32-bit range, so the check gives the same answer.
            return ToInt32(static_cast<double>(reader.get<std::int64_t>()), reader);
        case engine::Json::value_t::number_unsigned: {
            auto v = reader.get<std::uint64_t>();
            // Compared as unsigned before the cast: 2147483647 passes and 2147483648 throws.
            if (v > static_cast<std::uint64_t>(INT_MAX))
                throw std::runtime_error("Value " + reader.dump() +
                                         " is outside the range of a 32-bit whole number");
            return static_cast<int>(v);
        }
        case engine::Json::value_t::number_float:
            // Rounding comes before the range check, so 2147483647.4 is accepted as 2147483647. In
            // the default rounding mode 2.5 gives 2 and 3.5 gives 4.
            return ToInt32(std::nearbyint(reader.get<double>()), reader);
        case engine::Json::value_t::string: {
            int value = 0;
            if (!NumberFormat::TryParseInt32(reader.get_ref<const std::string&>(), value))
                throw CannotConvert(reader, "a 32-bit whole number");
            return value;
        }
        default:
            throw CannotConvert(reader, "a 32-bit whole number");
    }
}

template <>
std::optional<int> JsonValueConverterForSaveValues::ReadJson<std::optional<int>>(
    const engine::Json& reader) const {
    // Null has to be caught here, since ReadJson<int> throws on it.
    if (reader.is_null()) return std::nullopt;
    return ReadJson<int>(reader);
}

template <>
std::optional<std::string> JsonValueConverterForSaveValues::ReadJson<std::optional<std::string>>(
    const engine::Json& reader) const {
    switch (reader.type()) {
        case engine::Json::value_t::null:
            return std::nullopt;
        case engine::Json::value_t::string:
            return reader.get<std::string>();
        case engine::Json::value_t::boolean:
            // Capitalised words; ReadJson<bool> ignores ASCII case, so they still read back as
            // flags.
            return std::string(reader.get<bool>() ? "True" : "False");
        case engine::Json::value_t::number_integer:
            return std::to_string(reader.get<std::int64_t>());
        case engine::Json::value_t::number_unsigned:
            return std::to_string(reader.get<std::uint64_t>());
        case engine::Json::value_t::number_float:
            // Formatted straight from the double, without the narrowing and the ".0" step of
            // FloatText.
            return NumberFormat::EnUS().Format(reader.get<double>());
        default:
            throw CannotConvert(reader, "a text");
    }
}

template <>
std::string JsonValueConverterForSaveValues::ReadJson<std::string>(const engine::Json& reader) const {
    // Null becomes an empty string, so a caller that must tell absent from empty has to read the
    // optional kind.
    return ReadJson<std::optional<std::string>>(reader).value_or(std::string());
}

template <>
bool JsonValueConverterForSaveValues::ReadJson<bool>(const engine::Json& reader) const {
    switch (reader.type()) {
        case engine::Json::value_t::boolean:
            return reader.get<bool>();
        case engine::Json::value_t::number_integer:
        case engine::Json::value_t::number_unsigned:
        case engine::Json::value_t::number_float:
            // Any number other than zero counts as true, including 0.5 and -1.
            return reader.get<double>() != 0.0;
        case engine::Json::value_t::string: {
            const auto& text = reader.get_ref<const std::string&>();
            std::string lower;
            // Lowers only A to Z, so the result does not depend on the locale. Blanks are not
            // trimmed: " true" throws.
            for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower == "true") return true;
            if (lower == "false") return false;
            throw CannotConvert(reader, "a flag");
        }
        default:
            throw CannotConvert(reader, "a flag");
    }
}

template <>
float JsonValueConverterForSaveValues::ReadJson<float>(const engine::Json& reader) const {
    switch (reader.type()) {
        case engine::Json::value_t::number_integer:
            // A float holds whole numbers exactly only up to 2^24, so 16777217 reads as 16777216.
            return static_cast<float>(reader.get<std::int64_t>());
        case engine::Json::value_t::number_unsigned:
            return static_cast<float>(reader.get<std::uint64_t>());
        case engine::Json::value_t::number_float:
            return NumberFormat::NarrowToSingle(reader.get<double>());
        case engine::Json::value_t::string: {
            const auto& text = reader.get_ref<const std::string&>();
            float value = 0;
            if (!FormatOf(text).TryParseSingle(text, value)) throw CannotConvert(reader, "a float");
            return value;
        }
        default:
            throw CannotConvert(reader, "a float");
    }
}

template <>
std::optional<float> JsonValueConverterForSaveValues::ReadJson<std::optional<float>>(
    const engine::Json& reader) const {
    if (reader.is_null()) return std::nullopt;
    return ReadJson<float>(reader);
}

template <>
DateTime JsonValueConverterForSaveValues::ReadJson<DateTime>(const engine::Json& reader) const {
    // Unlike the other readers, this one accepts nothing but a string, and null throws too.
    if (!reader.is_string()) throw CannotConvert(reader, "a date-time");
    return Extensions::ConvertStringToDateTime(reader.get<std::string>());
}
