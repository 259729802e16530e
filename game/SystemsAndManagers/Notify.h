#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// One short notice of the dialog system's pool; it slides in, stays and slides away by itself.
class Notify : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ui::Text> Content;
    bool isUseable = true;

    // Keeps the notice's own rectangle and canvas group.
    void CacheComponents();
    // Marks the notice free and hides it.
    void Close();
};
