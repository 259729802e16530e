#pragma once
// Clips its element's branch to the element's rectangle: what lies outside is neither drawn nor
// touched (a scrolled map in a small frame, a list in its viewport).
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectMask2D : public Component {
public:
    // The part of the screen the enabled masks on the object and its ancestors leave to it; none
    // when no mask clips it. The rectangle is empty (zero size) when the masks do not overlap.
    static std::optional<Rect> ClipOf(const GameObject& object);
};

}  // namespace engine::ui
