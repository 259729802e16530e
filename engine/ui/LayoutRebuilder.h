#pragma once
// Lays out an interface branch at once instead of at the end of the frame.
namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
public:
    // Applies every enabled ContentSizeFitter of the branch, children before their parents.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine::ui
