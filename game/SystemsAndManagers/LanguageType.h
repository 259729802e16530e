#pragma once
// The display languages. A language is written in texts, the save and the preferences by its name.
#include <optional>
#include <string>

enum class LanguageType : int {
    English = 0,
    Turkish = 1,
    Russian = 2,
    German = 3,
    French = 4,
    Spanish = 5,
    Portuguese = 6,
    Arabic = 7,
    Hindi = 8,
};

// "English", "Turkish", ...; the decimal number for a value outside the list.
std::string LanguageTypeName(LanguageType language);
// A language by its name, letter case and surrounding white space ignored, or by its number.
std::optional<LanguageType> ParseLanguageType(const std::string& text);
