#pragma once
// The root of a drawn interface. Disabling it hides and silences everything under it.
#include "engine/core/Component.h"

namespace engine::ui {

class Canvas : public Component {
public:
    // Over the screen, laid out on it; or standing in the world: laid out in its own rectangle
    // (its size, round its pivot at the canvas's place), one unit of it one unit of the canvas
    // object's scale, and drawn where the camera sees it. Touches reach only the screen's.
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // The canvases at and above an object, found in one walk without lists (asked for every graphic
    // each frame): whether every one is enabled, and the root one.
    struct Chain {
        bool enabled = true;
        const Canvas* root = nullptr;
        // The root canvas when it stands in the world; none otherwise.
        const Canvas* world() const {
            return root && root->renderMode_ == RenderMode::WorldSpace ? root : nullptr;
        }
    };
    static Chain Above(const GameObject& object);

    // Canvases with a higher order draw over those with a lower one; equal orders draw in hierarchy
    // order (scene order, then sibling order), later over earlier.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int value) { sortingOrder_ = value; }
    // Whether a nested canvas sorts by its own order instead of its parent canvas's.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // Whether no canvas is above this one in the hierarchy.
    bool isRootCanvas() const;
    // The order an element under this canvas sorts by: its own when root or overriding, else its
    // parent canvas's.
    int effectiveSortingOrder() const;

    void Awake() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine::ui
