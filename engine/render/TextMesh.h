#pragma once
// A text standing in the world: a line (or lines) of glyphs on the object's plane, facing along its
// forward axis, drawn where the main camera sees it. One world unit is characterSize metres of a
// glyph of fontSize points.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class TextMesh : public Component {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value) { fontSize_ = value; }
    // The height of a line in metres at the text's scale 1.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float value) { characterSize_ = value; }
    Anchor anchor() const { return anchor_; }
    void SetAnchor(Anchor value) { anchor_ = value; }

private:
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 64;
    float characterSize_ = 1;
    Anchor anchor_ = Anchor::MiddleCenter;
};

}  // namespace engine
