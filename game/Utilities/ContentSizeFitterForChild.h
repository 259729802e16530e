#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

// Sizes its rectangle around one child with a margin on each side (a chat bubble around its text).
// It fits when enabled and on every 60th frame; with the width fitted, only a change of the
// child's width makes it fit again.
class ContentSizeFitterForChild : public engine::Component {
public:
    // Its own rectangle; taken from the object when not set.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::RectTransform> child;
    bool width = true;
    bool height = true;
    float spacingForWidth = 0;
    float spacingForHeight = 0;
    float lastSettedWidth = -1;

    void Proccess();

    void OnEnable() override;
    void Update() override;
};
