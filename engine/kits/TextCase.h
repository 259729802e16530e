#pragma once
// Unicode case mapping under a locale's rules ("en_US": "i" becomes "I", "ß" becomes "SS").
#include <string>

namespace engine::kits {

class TextCase {
public:
    // UTF-8 in, UTF-8 out; invalid UTF-8 sequences come back as U+FFFD.
    static std::string ToUpper(const std::string& text, const char* locale = "en_US");
};

}  // namespace engine::kits
