/*
 * Fills one calendar tile from the remote reward table and the player's saved day counter. Start
 * runs SetReferences, which renames the object after its sibling position and only then asks for
 * the reward, because the table key is parsed from that name. CheckAvailability works apart from
 * this: it compares the position with the saved counter and sets the tile's opacity and the
 * screen's frame.
 */
#include "DailyRewards/DailyRewardUI.h"

#include <string>

#include "Car/CarDatabase.h"
#include "Core/CurrencyTransaction.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/RamadanPopup.h"
#include "Utilities/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
// The icon of a catalogue car; none for a car the catalogue does not know or without an icon.
engine::ui::SpriteHandle CarIcon(const std::string& carId) {
    const CarDatabase* catalogue = CarDatabase::Instance();
    auto info = catalogue ? catalogue->GetCarInfo(carId) : nullptr;
    return info ? info->carIcon : nullptr;
}

int Counter() {
    auto record = SaveSystem::PlayerData();
    return record ? record->DailySystemsData()->PlayedDayCountForRewards() : 0;
}
}  // namespace

int DailyRewardUI::Day() {
    // Parsed on the first request and then kept, so a later rename of the object does not move the
    // tile to another reward.
    if (!day) {
        const std::string& name = gameObject().name();
        // Skips the four characters of "Day ", so "Day 7" gives 7. A name of four characters or
        // fewer passes an empty string on.
        day = Extensions::ToInt(name.size() > 4 ? name.substr(4) : std::string());
    }
    return *day;
}

const RemoteData::DailyRewardDay& DailyRewardUI::Reward() {
    return RemoteData::Instance().DailyRewards()[Day()];
}

int DailyRewardUI::RewardAmount() {
    // The main menu always holds the seasonal popup: a menu without it fails the lookup.
    engine::Ref<RamadanPopup> popup(RamadanPopup::Instance());
    int amount = Reward().RewardAmount;
    if (popup && RemoteData::Instance().RamadanEventActive()) amount *= 2;
    return amount;
}

void DailyRewardUI::Start() {
    SetReferences();
}

void DailyRewardUI::SetReferences() {
    dayIndex = transform().GetSiblingIndex();
    // Must stay ahead of the first RewardAmount or Reward call here: that call caches the number
    // read from this name.
    gameObject().SetName("Day " + std::to_string(dayIndex + 1));
    if (dayNumberText) dayNumberText->SetText(std::to_string(dayIndex + 1));
    if (rewardAmountText)
        rewardAmountText->SetText(CurrencyTransaction::CurrencyAmountToString(RewardAmount()));
    if (!dailyRewardsScreen) return;
    using Type = RemoteData::DailyRewardDay::RewardType;
    switch (Reward().RewardCurrency) {
        case Type::Car:
            if (rewardImage) rewardImage->SetSprite(CarIcon(Reward().CarName.value_or("")));
            if (rewardAmountText) rewardAmountText->SetColor(dailyRewardsScreen->normalTextColor);
            break;
        case Type::Cash:
            if (rewardImage) rewardImage->SetSprite(dailyRewardsScreen->cashSprite);
            if (rewardAmountText) rewardAmountText->SetColor(dailyRewardsScreen->cashColor);
            break;
        case Type::Gold:
            if (rewardImage) rewardImage->SetSprite(dailyRewardsScreen->goldSprite);
            if (rewardAmountText) rewardAmountText->SetColor(dailyRewardsScreen->goldColor);
            break;
    }
}

void DailyRewardUI::CheckAvailability() {
    dayIndex = transform().GetSiblingIndex();
    if (canvasGroup) canvasGroup->SetAlpha(0.5f);
    const int counter = Counter();
    // The counter is 1-based and the index 0-based. With a counter of 3, index 2 is today, indexes
    // 0 and 1 keep the 0.5 set above, and index 3 onwards goes to 1. Today's tile also keeps 0.5
    // once its reward is collected.
    if (counter == dayIndex + 1) {
        if (dailyRewardsScreen && dailyRewardsScreen->collectedTodaysReward) {
            dailyRewardsScreen->PutFrame(-1);
        } else {
            if (dailyRewardsScreen) dailyRewardsScreen->PutFrame(dayIndex);
            if (canvasGroup) canvasGroup->SetAlpha(1);
        }
    } else if (dayIndex > counter - 1) {
        if (canvasGroup) canvasGroup->SetAlpha(1);
    }
}
