#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// Scrolls a list so that an item sits in the middle of its view (as far as the list can scroll).
class ScrollRectEnsureVisible : public engine::Component {
public:
    float animTime = 0.5f;
    // Jump instead of scrolling smoothly.
    bool snap = false;
    // Taken from the object when not set: the view, the scroll view and its content.
    engine::Ref<engine::ui::RectTransform> maskTransform;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> scrollTransform;
    engine::Ref<engine::ui::RectTransform> content;
    bool isInited = false;

    // The first call waits for the layout of two frames; later calls centre at once.
    void CenterOnItem(engine::ui::RectTransform& target);

    void Awake() override;

private:
    engine::Routine CenterAfterLayout(engine::Ref<engine::ui::RectTransform> target);
    void Center(engine::ui::RectTransform& target);
};
