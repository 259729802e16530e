#pragma once
// Arabic text shaping for text renderers that neither join letters nor lay text out right to
// left: letters become their joined presentation forms (lam-alef as one ligature) and each line
// is put into visual, left-to-right order. Text without Arabic passes unchanged.
#include <string>

namespace engine::kits {

class ArabicShaping {
public:
    // UTF-8 in, UTF-8 out; invalid UTF-8 sequences come back as U+FFFD.
    static std::string Shape(const std::string& text);
};

}  // namespace engine::kits
