#pragma once
// The layout rectangle of an interface element. It is a component of its own beside the object's
// Transform: the Transform keeps the hierarchy, position, rotation and scale; this keeps the anchors,
// pivot, anchored position and size that the interface lays out with.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    // Position of the pivot relative to the anchor reference point, in pixels.
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    // Size minus the size of the anchor area (the size itself when both anchors meet).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // The point the rectangle turns and scales about, in 0..1 of its own size.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    // Corners of the anchor area in 0..1 of the parent's rectangle.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }

    // Anchors the element to its parent's whole rectangle with no margin.
    void StretchToParent();

    // The parent element's RectTransform (the nearest ancestor that has one), none at the top.
    RectTransform* parentRect() const;
    // The rectangle in screen pixels. The top element of a hierarchy is laid out in the screen; an
    // object with a Canvas and no parent element covers the whole screen. Local rotation and scale
    // of the Transform do not take part in the layout.
    Rect rect() const;

private:
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
};

}  // namespace engine::ui
