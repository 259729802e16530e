/*
 * Resolves nested canvases by walking up the transform parents on each call; nothing is cached
 * here, so moving or disabling a canvas shows at the next query.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
Canvas* ParentCanvas(const Canvas& c) {
    // Starts above the canvas's own object, where the search would find this canvas itself.
    Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

Canvas::Chain Canvas::Above(const GameObject& object) {
    Chain out;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const Component* component : t->gameObject().components())
            if (const auto* canvas = dynamic_cast<const Canvas*>(component)) {
                out.enabled = out.enabled && canvas->enabled();
                // Overwritten on the way up, so the topmost canvas remains.
                out.root = canvas;
            }
    return out;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // A non-overriding canvas of order 5 under a root of order 2 yields 2.
    while (!c->overrideSorting_) {
        Canvas* parent = ParentCanvas(*c);
        if (!parent) break;
        c = parent;
    }
    return c->sortingOrder_;
}

}  // namespace engine::ui
