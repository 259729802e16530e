#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

// The arrow that points at the gear lever: it strokes to its finish point and back, forever, from
// the first time it shows.
class GearArrowAnim : public engine::Component {
public:
    // Seconds of one stroke.
    float time = 1;
    engine::Ref<engine::Transform> finishPoint;
    engine::tween::Ease ease = engine::tween::Ease::InOutSine;
    bool animStarted = false;

    void AnimateArrow();
    void OnEnable() override;
};
