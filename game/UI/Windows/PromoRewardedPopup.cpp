/*
 * Turns a promotion passed as open data into tiles, and pays it out on the claim button. OnShow
 * stores the reward in curReward and builds the tiles from it; the claim takes the reward out of
 * curReward, grants it and closes. Both go through KnownCar, so a car without a tile is not
 * granted either.
 */
#include "UI/Windows/PromoRewardedPopup.h"

#include <climits>

#include "Car/CarDatabase.h"
#include "Core/CurrencyTransaction.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace {

// An empty id, a missing catalogue and an id it does not list all count as unknown.
bool KnownCar(const std::string& carId) {
    const CarDatabase* catalogue = CarDatabase::Instance();
    return !carId.empty() && catalogue && catalogue->GetIndexById(carId) >= 0;
}

// Adds a positive amount, takes a negative one away (never below 0).
void Grant(int amount, Currency currency) {
    // Substract gets the size of the loss: -500 takes away 500. INT_MIN has no positive
    // counterpart in an int, so negating it would overflow; INT_MAX is used instead, one less.
    if (amount > 0)
        CurrencyTransaction::Add(amount, currency);
    else if (amount < 0)
        CurrencyTransaction::Substract(amount == INT_MIN ? INT_MAX : -amount, currency);
}

}  // namespace

// Tiles become siblings of the placed tile, or have no parent when none is placed. The new tile is
// listed so that the next OnShow can destroy it; null means the caller leaves that part of the
// reward undisplayed.
PromoRewardBehaviour* PromoRewardedPopup::MakeTile() {
    engine::Transform* parent = instantiateablePromoRewardBehaviour
                                    ? instantiateablePromoRewardBehaviour->transform().parent()
                                    : nullptr;
    engine::GameObject* made = engine::Instantiate(promoRewardTileTemplate, parent);
    auto* tile = made ? made->GetComponent<PromoRewardBehaviour>() : nullptr;
    if (!tile) {
        engine::Log::Error("PromoRewardedPopup.OnShow : no tile template \"" + promoRewardTileTemplate +
                           "\"");
        return nullptr;
    }
    instantiatedPromoRewardBehaviours.emplace_back(tile);
    return tile;
}

void PromoRewardedPopup::OnShow(const WindowData& data) {
    // The pointer form of any_cast gives null for another type instead of throwing, so wrong or
    // empty data leads to a popup without tiles.
    const PromoReward* reward = data.empty() ? nullptr : std::any_cast<PromoReward>(&data.front());
    curReward = reward ? std::optional<PromoReward>(*reward) : std::nullopt;

    if (instantiateablePromoRewardBehaviour)
        instantiateablePromoRewardBehaviour->gameObject().SetActive(false);
    // The popup object is reused, so tiles of the previous reward have to go before new ones are
    // made. A tile that was already destroyed is skipped.
    for (auto it = instantiatedPromoRewardBehaviours.rbegin(); it != instantiatedPromoRewardBehaviours.rend();
         ++it)
        if (*it) engine::Destroy(&(*it)->gameObject());
    instantiatedPromoRewardBehaviours.clear();
    if (!curReward) return;

    // Tested against 0 rather than for a positive value, so an amount to be taken away gets its
    // tile too.
    if (curReward->money != 0)
        if (PromoRewardBehaviour* tile = MakeTile()) {
            tile->SetMoney(curReward->money);
            tile->gameObject().SetActive(true);
        }
    if (curReward->gold != 0)
        if (PromoRewardBehaviour* tile = MakeTile()) {
            tile->SetGold(curReward->gold);
            tile->gameObject().SetActive(true);
        }
    if (curReward->cars)
        for (const std::string& carId : *curReward->cars) {
            if (!KnownCar(carId)) continue;
            if (PromoRewardBehaviour* tile = MakeTile()) {
                tile->SetCar(carId);
                tile->gameObject().SetActive(true);
            }
        }
}

void PromoRewardedPopup::OnClickClaimButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Swipe);
    if (curReward) {
        // The reward is copied and cleared before anything is granted, so another click while the
        // popup is still closing grants nothing more.
        const PromoReward reward = *curReward;
        curReward.reset();
        Grant(reward.money, Currency::Money);
        Grant(reward.gold, Currency::Gold);
        if (reward.cars)
            for (const std::string& carId : *reward.cars) {
                if (!KnownCar(carId)) continue;
                // A car the catalogue lists without factory defaults fails here, with its error.
                if (auto record = SaveSystem::PlayerData())
                    SaveSystemExtensions::UnlockCar(record->Cars(), carId);
            }
    }
    // Closes even when there was no reward, since this button is the only way out.
    ClosePopup();
}
