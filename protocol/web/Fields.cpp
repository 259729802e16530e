/*
 * Finds the kind of a synchronised field by its name and tests whether a text suits a kind.
 * FitsKind leads to ParseNumber for numbers and to a streaming JSON check for lists and sections,
 * so large sections are checked without building a document.
 */
#include "protocol/web/Fields.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace protocol::web {

namespace {

// Reads a JSON text through once, without building it, and notes what its outermost value is.
struct OutermostValue : nlohmann::json_sax<nlohmann::json> {
    enum class What { Nothing, Scalar, Array, Object } what = What::Nothing;

    bool Note(What seen) {
        // The outermost value reports first, so later events change nothing: in [1, {}] the array
        // sets `what`, and the number and the object are ignored. Returning true keeps the parser
        // going, so the rest of the text is checked too.
        if (what == What::Nothing) what = seen;
        return true;
    }
    bool null() override { return Note(What::Scalar); }
    bool boolean(bool) override { return Note(What::Scalar); }
    bool number_integer(number_integer_t) override { return Note(What::Scalar); }
    bool number_unsigned(number_unsigned_t) override { return Note(What::Scalar); }
    bool number_float(number_float_t, const string_t&) override { return Note(What::Scalar); }
    bool string(string_t&) override { return Note(What::Scalar); }
    bool binary(binary_t&) override { return Note(What::Scalar); }
    bool start_object(std::size_t) override { return Note(What::Object); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return Note(What::Array); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Ends the parse with a plain false instead of an exception.
        return false;
    }
};

bool IsJsonOf(std::string_view text, OutermostValue::What expected) {
    OutermostValue sax;
    // sax_parse also refuses anything but blanks after the value, so "[] x" is no list.
    return nlohmann::json::sax_parse(text, &sax) && sax.what == expected;
}

}  // namespace

std::optional<FieldKind> KindOf(std::string_view name) {
    // Names must match exactly, including case: "Gold" is found, "gold" is not.
    const auto* found = std::find_if(kSyncedFields.begin(), kSyncedFields.end(),
                                     [name](const SyncedField& field) { return field.name == name; });
    if (found == kSyncedFields.end()) return std::nullopt;
    return found->kind;
}

std::string NumberText(std::int32_t value) {
    return std::to_string(value);
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" and "1.5" leave `ptr` short
    // of the end. 3000000000 does not fit 32 bits and sets `ec`.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Checks the form only: a Text field accepts anything, even an empty text, and the contents of a
// list or section are not looked at beyond being valid JSON.
bool FitsKind(FieldKind kind, std::string_view text) {
    switch (kind) {
        case FieldKind::Text:
            return true;
        case FieldKind::Number:
            return ParseNumber(text).has_value();
        case FieldKind::List:
            return IsJsonOf(text, OutermostValue::What::Array);
        case FieldKind::Section:
            return IsJsonOf(text, OutermostValue::What::Object);
    }
    return false;
}

}  // namespace protocol::web
