#pragma once
// A scrolling view over a content element; headless, its scroll state is the normalized position
// (0..1 on each axis; 0,0 is the bottom-left end of the content). Along an axis it scrolls on, a
// content larger than the view is moved with the position: at 0 its left (bottom) edge lies on the
// view's, at 1 its right (top) edge.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component {
public:
    UIEvent<Vector2> onValueChanged;
    Ref<RectTransform> content;

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }

    Vector2 normalizedPosition() const { return position_; }
    // Clamps to 0..1; the listeners hear of a change.
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return position_.x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, position_.y}); }
    float verticalNormalizedPosition() const { return position_.y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({position_.x, v}); }

    // A player drags the view to a position along the axes it scrolls on; returns whether the
    // view took the drag (it is active and enabled and a touch reaches it).
    bool ScrollTo(Vector2 value);

    // Moves the content to where the position puts it (done by every change of the position).
    void LayoutContent();

    void Awake() override;

private:
    Vector2 position_{0, 1};
    bool horizontal_ = true, vertical_ = true;
};

}  // namespace engine::ui
