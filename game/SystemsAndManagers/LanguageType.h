#pragma once
// The display languages. A language is written in texts, the save and the preferences by its name.
#include <array>
#include <string>

#include "Utilities/EnumTraits.h"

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

template <>
struct EnumTraits<LanguageType> {
    using E = LanguageType;
    static constexpr std::array<EnumEntry<E>, 9> entries{{{E::English, "English"},
                                                          {E::Turkish, "Turkish"},
                                                          {E::Russian, "Russian"},
                                                          {E::German, "German"},
                                                          {E::French, "French"},
                                                          {E::Spanish, "Spanish"},
                                                          {E::Portuguese, "Portuguese"},
                                                          {E::Arabic, "Arabic"},
                                                          {E::Hindi, "Hindi"}}};
};

// "English", "Turkish", ...; the decimal number for a value outside the list.
std::string LanguageTypeName(LanguageType language);
