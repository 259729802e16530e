#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// One tile of the promotion reward popup: an amount of Money or Gold, or one car.
class PromoRewardBehaviour : public engine::Component {
public:
    // Authored.
    engine::ui::SpriteHandle moneySprite;
    engine::ui::SpriteHandle goldSprite;
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> rewardValueText;

    // The icon and the amount as plain decimal text.
    void SetMoney(int money);
    void SetGold(int gold);
    // "1" and the car's icon; nothing for a car the catalogue does not know. The image is switched
    // off when the car has no icon to show.
    void SetCar(const std::string& carId);

private:
    void SetAmount(const engine::ui::SpriteHandle& icon, int amount);
};
