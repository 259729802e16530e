/*
 * Looks up a language's name, with its number as the fallback.
 */
#include "SystemsAndManagers/LanguageType.h"

std::string LanguageTypeName(LanguageType language) {
    if (auto name = EnumName(language)) return std::string(*name);
    return std::to_string(static_cast<int>(language));
}
