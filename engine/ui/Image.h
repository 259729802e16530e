#pragma once
// A drawn picture: a sprite, tinted by the colour, shown in part by the fill amount.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    const SpriteHandle& sprite() const { return sprite_; }
    void SetSprite(SpriteHandle value) { sprite_ = std::move(value); }
    // The part of the picture shown, 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);

private:
    SpriteHandle sprite_;
    float fillAmount_ = 1;
};

}  // namespace engine::ui
