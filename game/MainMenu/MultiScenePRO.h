#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The main menu's multi-scene loader: one child object per scene loaded beside the menu, named
// exactly like that scene. It loads the scenes not loaded yet (a spinner turns on the garage button
// and the button takes no clicks meanwhile), then keeps exactly one child active and makes that
// child's scene the active scene. Activating a child from outside (a garage switch) makes it the
// current one in the next frame.
class MultiScenePRO : public engine::Component {
public:
    static constexpr float kSpinnerDegreesPerSecond = -300;

    // Authored: the garage button's spinner and the button itself.
    engine::Ref<engine::ui::Image> garageButtonLoadingImage;
    engine::Ref<engine::ui::RectTransform> garageButtonLoadingRectTransform;
    engine::Ref<engine::ui::Button> garageButton;

    // The direct children in sibling order, taken when the loader starts.
    std::vector<engine::Ref<engine::GameObject>> childs;
    // Entry i is the handle of the loaded scene named like child i (-1 when none is); empty until
    // loading has finished.
    std::vector<int> scenes;
    // The current child (and scene); -1 until one is chosen.
    int currentIndex = -1;

    // Activates child number `index` and deactivates every other child.
    void OpenIndex(int index);
    // Makes entry sceneIndex of `scenes` the active scene; logs and changes nothing for an index
    // outside `scenes` (loading still running).
    void OpenScene(int sceneIndex, int oldSceneIndex);
    // Whether the loading routine has finished.
    bool loaded() const { return loaded_; }

    void Start() override;
    void Update() override;

private:
    engine::Routine LoadScenes();
    void ShowLoading(bool loading);
    bool loaded_ = false;
};
