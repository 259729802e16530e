#pragma once
// A font of the text renderer: a family and the files of its faces.
#include <string>

#include "engine/core/Json.h"

namespace engine::ui {

struct Font {
    std::string familyName;
    // Font files (TrueType) of the regular, bold, italic and bold italic faces; a missing face is
    // drawn from the regular one.
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;

    // The file of the face with these styles, falling back to the regular one.
    const std::string& FaceFile(bool isBold, bool isItalic) const;
};

void from_json(const Json& j, Font& font);

}  // namespace engine::ui
