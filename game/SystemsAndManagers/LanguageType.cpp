#include "SystemsAndManagers/LanguageType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {
constexpr std::array<std::pair<LanguageType, const char*>, 9> kNames{{
    {LanguageType::English, "English"},
    {LanguageType::Turkish, "Turkish"},
    {LanguageType::Russian, "Russian"},
    {LanguageType::German, "German"},
    {LanguageType::French, "French"},
    {LanguageType::Spanish, "Spanish"},
    {LanguageType::Portuguese, "Portuguese"},
    {LanguageType::Arabic, "Arabic"},
    {LanguageType::Hindi, "Hindi"},
}};

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && !b[i];
}
}  // namespace

std::string LanguageTypeName(LanguageType language) {
    for (auto& [value, name] : kNames)
        if (value == language) return name;
    return std::to_string(static_cast<int>(language));
}

std::optional<LanguageType> ParseLanguageType(const std::string& text) {
    auto begin = std::find_if_not(text.begin(), text.end(), IsSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), IsSpace).base();
    if (begin >= end) return std::nullopt;
    std::string trimmed(begin, end);
    for (auto& [value, name] : kNames)
        if (EqualsIgnoringCase(trimmed, name)) return value;
    if (trimmed.size() <= 2 && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int number = std::stoi(trimmed);
        for (auto& [value, name] : kNames)
            if (static_cast<int>(value) == number) return value;
    }
    return std::nullopt;
}
