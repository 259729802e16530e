#pragma once
// Which element a touch lands on. Headless, a player's touch on an element lands at the centre of
// its rectangle. It reaches the element when interface input is on and the topmost raycastable
// graphic at that point is one of the element's own (the graphics of its object and children); an
// element without any graphic of its own is hit through its rectangle, unless a raycastable graphic
// is drawn over it. Draw order: the higher canvas sorting order first, then hierarchy order (scene
// order, root order, sibling order, parents under their children).
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Graphic;

class GraphicRaycaster {
public:
    // Raycastable graphics whose rectangle holds the point, the topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 point);
    // Whether a touch at the centre of the element reaches it now.
    static bool Reaches(const Component& element);
    // Whether a is drawn over b.
    static bool DrawsOver(const GameObject& a, const GameObject& b);
    // Puts graphics in the order they are drawn, the bottom one first.
    static void SortByDrawOrder(std::vector<Graphic*>& graphics);
};

}  // namespace engine::ui
