#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// Makes the alpha of the image on the same object pulse to a value and back without end.
class FadeAnimation : public engine::Component {
public:
    engine::tween::Ease animEase = engine::tween::Ease::InOutExpo;
    float animDuration = 3;
    float endValue = 0;

    void Start() override;

private:
    engine::tween::Tween pulse_;
};
