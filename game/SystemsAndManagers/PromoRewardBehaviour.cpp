/*
 * Fills one reward tile's image and text. Money and gold share a helper that takes the sprite to
 * show, while a car is first looked up in the car catalogue.
 */
#include "SystemsAndManagers/PromoRewardBehaviour.h"

#include "Car/CarDatabase.h"

void PromoRewardBehaviour::SetAmount(const engine::ui::SpriteHandle& icon, int amount) {
    if (rewardImage) {
        // An earlier SetCar may have switched the image off.
        rewardImage->SetEnabled(true);
        rewardImage->SetSprite(icon);
    }
    if (rewardValueText) rewardValueText->SetText(std::to_string(amount));
}

void PromoRewardBehaviour::SetMoney(int money) {
    SetAmount(moneySprite, money);
}

void PromoRewardBehaviour::SetGold(int gold) {
    SetAmount(goldSprite, gold);
}

void PromoRewardBehaviour::SetCar(const std::string& carId) {
    const CarDatabase* catalogue = CarDatabase::Instance();
    // An unknown id returns before anything is touched, so the tile keeps what it showed before.
    if (!catalogue || catalogue->GetIndexById(carId) < 0) return;
    if (rewardValueText) rewardValueText->SetText("1");
    if (!rewardImage) return;
    // The icon of the car's information, as the car's template carries it.
    auto info = catalogue->GetCarInfo(carId);
    if (info && info->carIcon) {
        rewardImage->SetEnabled(true);
        rewardImage->SetSprite(info->carIcon);
    } else {
        rewardImage->SetEnabled(false);
    }
}
