#pragma once
// Base of the drawn elements (Image, Text): a colour and whether it catches touches.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    // Whether touches on this graphic stop here (and reach the widget it belongs to).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform& rectTransform() const;
    // The nearest canvas at or above this graphic; none outside any canvas.
    Canvas* canvas() const;
    // Active, enabled and under canvases that are all enabled; the second form for a caller that has
    // the canvases above it already (Canvas::Above).
    bool IsDrawn() const;
    bool IsDrawn(const Canvas::Chain& canvases) const;
    // Drawn, a raycast target, every canvas group above it blocks raycasts, and on the screen (not
    // on a canvas in the world).
    bool IsRaycastable() const;
    // The alpha it is drawn with: its colour's alpha times the alpha of the groups above it.
    float effectiveAlpha() const;

    void Awake() override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
