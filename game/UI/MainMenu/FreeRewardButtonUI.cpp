/*
 * Pays a free reward, either after a rewarded video or for opening a social link. GetReward splits
 * the two: the video path pays in WatchADCompleted and leaves the list of taken rewards alone,
 * while the social path adds its kind to that list and pays once. IsTaken reads the list, and
 * CheckReward redraws the label and icon from it. Both paths send an analytics event and count
 * towards a daily mission.
 */
#include "UI/MainMenu/FreeRewardButtonUI.h"

#include <algorithm>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/OtherData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Network.h"
#include "engine/ui/Button.h"

using Type = FreeRewardButtonUI::RewardType;
using Mission = DailyMissionsManager::MissionType;

namespace {
const char* RewardKey(Type type) {
    switch (type) {
        case Type::Instagram:
            return "InstagramReward";
        case Type::Youtube:
            return "YoutubeReward";
        case Type::Facebook:
            return "FacebookReward";
        case Type::JoinDiscord:
            return "DiscordReward";
        case Type::Tiktok:
            return "TiktokReward";
        // WatchAD and DownloadGame have no case of their own and share this row.
        default:
            return "WatchVideoReward";
    }
}

std::string TypeName(Type type) {
    const auto name = EnumName(type);
    // A value without an entry in EnumTraits is reported as its number, so the event still carries
    // a type.
    return name ? std::string(*name) : std::to_string(static_cast<int>(type));
}

std::string Amount(int amount) {
    return NumberFormat::EnUS().FormatGrouped(amount);
}
}  // namespace

Cost FreeRewardButtonUI::reward() const {
    return RemoteData::Instance().FreeRewards().at(RewardKey(rewardType));
}

bool FreeRewardButtonUI::IsTaken() const {
    auto data = SaveSystem::PlayerData();
    // Missing player data, like a missing list below, counts as not taken.
    if (!data) return false;
    const auto& taken = data->OtherData()->FreeRewardsGetted();
    return taken && std::find(taken->begin(), taken->end(), rewardType) != taken->end();
}

bool FreeRewardButtonUI::HasInternet() {
    return engine::Network::internetReachability() != engine::NetworkReachability::NotReachable;
}

void FreeRewardButtonUI::Start() {
    CheckReward();
}

void FreeRewardButtonUI::CheckReward() {
    // Until both are ready, the label and icon keep what the scene gave them.
    if (!Initializer::Initialized || !RemoteConfigManager::Exists()) return;
    const bool taken = IsTaken();
    const Cost cost = reward();
    if (rewardText)
        rewardText->SetText(taken ? MenuHelpers::Localized("thankYou") : "+" + Amount(cost.price));
    if (rewardImage) {
        if (auto* transaction = CurrencyTransaction::Instance())
            transaction->SetCurrencyUI(*rewardImage, cost);
        rewardImage->gameObject().SetActive(!taken);
    }
}

void FreeRewardButtonUI::GetReward() {
    if (rewardType == Type::WatchAD) {
        engine::Ref<FreeRewardButtonUI> self(this);
        ADSManager::Instance()->ShowRewarded([self](bool isRewarded) {
            if (!self) return;
            self->CheckReward();
            if (isRewarded)
                self->WatchADCompleted();
            else
                MenuHelpers::Notify("couldNotGetReward");
        });
        return;
    }
    // A taken reward has to leave here, before the payment below; at most its link opens again.
    if (IsTaken()) {
        if (requiresURL) engine::Application::OpenURL(url);
        return;
    }
    // Tested before anything is opened or recorded, so a try without a network costs nothing and
    // can be repeated.
    if (!HasInternet()) {
        MenuHelpers::Notify("networkError");
        return;
    }
    engine::Application::OpenURL(url);
    const auto& taken = SaveSystem::PlayerData()->OtherData()->FreeRewardsGetted();
    // The kind is recorded before the payment, and the search keeps it from entering the list
    // twice.
    if (std::find(taken->begin(), taken->end(), rewardType) == taken->end()) taken->push_back(rewardType);
    CurrencyTransaction::Add(reward());
    PluginCenter::Send(AnalyticsEvents::FreeRewards(TypeName(rewardType)));
    MenuHelpers::CountMission(Mission::FollowUsOnSocialMedia);
    // Has to follow the recording above, since the redraw asks IsTaken and would otherwise still
    // show the amount.
    CheckReward();
}

void FreeRewardButtonUI::WatchADCompleted() {
    // Nothing in this class makes the button interactable again, so one instance pays for one
    // completed video.
    if (auto* button = GetComponent<engine::ui::Button>()) button->SetInteractable(false);
    PluginCenter::Send(AnalyticsEvents::FreeRewards(TypeName(Type::WatchAD)));
    CurrencyTransaction::Add(reward());
    MenuHelpers::CountMission(Mission::MakeMoneyByWatchingAVideo);
}
