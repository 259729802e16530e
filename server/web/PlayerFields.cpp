#include "web/PlayerFields.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace web {

namespace {

struct FieldEntry {
    const char* name;
    PlayerFields::Kind kind;
};

constexpr FieldEntry kFields[] = {
    {"Username", PlayerFields::Kind::Text},
    {"Gold", PlayerFields::Kind::Number},
    {"Cash", PlayerFields::Kind::Number},
    {"UserLevel", PlayerFields::Kind::Number},
    {"TestDriveCars", PlayerFields::Kind::List},
    {"AppVersionHistory", PlayerFields::Kind::List},
    {"Cars", PlayerFields::Kind::List},
    {"ExpData", PlayerFields::Kind::Section},
    {"SettingsData", PlayerFields::Kind::Section},
    {"TutorialData", PlayerFields::Kind::Section},
    {"LevelSystemData", PlayerFields::Kind::Section},
    {"DailySystemsData", PlayerFields::Kind::Section},
    {"EventSystemData", PlayerFields::Kind::Section},
    {"NetworkData", PlayerFields::Kind::Section},
    {"OtherData", PlayerFields::Kind::Section},
};

// Reads a JSON text through once, without building it, and notes what its outermost value is.
struct OutermostValue : nlohmann::json_sax<nlohmann::json> {
    enum class What { Nothing, Scalar, Array, Object } what = What::Nothing;

    bool Note(What seen) {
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
        return false;
    }
};

bool IsJsonOf(std::string_view text, OutermostValue::What expected) {
    OutermostValue sax;
    return nlohmann::json::sax_parse(text, &sax) && sax.what == expected;
}

}  // namespace

const std::vector<std::string>& PlayerFields::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& entry : kFields) list.emplace_back(entry.name);
        return list;
    }();
    return names;
}

std::optional<PlayerFields::Kind> PlayerFields::KindOf(std::string_view name) {
    const auto* found = std::find_if(std::begin(kFields), std::end(kFields),
                                     [name](const FieldEntry& entry) { return name == entry.name; });
    if (found == std::end(kFields)) return std::nullopt;
    return found->kind;
}

std::optional<std::int32_t> PlayerFields::ParseNumber(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::string> PlayerFields::WhyRefused(std::string_view name, std::string_view value) {
    const auto kind = KindOf(name);
    const std::string field(name.substr(0, 64));
    if (!kind) return "unknown field " + field;
    switch (*kind) {
        case Kind::Text:
            return std::nullopt;
        case Kind::Number:
            if (ParseNumber(value)) return std::nullopt;
            return "field " + field + " is not a 32-bit decimal number";
        case Kind::List:
            if (IsJsonOf(value, OutermostValue::What::Array)) return std::nullopt;
            return "field " + field + " is not the JSON text of a list";
        case Kind::Section:
            if (IsJsonOf(value, OutermostValue::What::Object)) return std::nullopt;
            return "field " + field + " is not the JSON text of a section";
    }
    return "field " + field + " has no kind";
}

}  // namespace web
