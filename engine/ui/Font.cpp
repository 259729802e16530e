/*
 * Picks a face file by style and loads the file names from JSON.
 */
#include "engine/ui/Font.h"

namespace engine::ui {

const std::string& Font::FaceFile(bool isBold, bool isItalic) const {
    const std::string& styled = isBold ? (isItalic ? boldItalic : bold) : (isItalic ? italic : regular);
    // A bold italic request without its own file goes straight to regular, not to bold or italic.
    return styled.empty() ? regular : styled;
}

void from_json(const Json& j, Font& font) {
    font.familyName = j.value("familyName", std::string());
    font.regular = j.value("regular", std::string());
    font.bold = j.value("bold", std::string());
    font.italic = j.value("italic", std::string());
    font.boldItalic = j.value("boldItalic", std::string());
}

}  // namespace engine::ui
