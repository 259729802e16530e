#pragma once
#include <array>
#include <string>

#include "Core/Cost.h"
#include "Utilities/EnumTraits.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A button of the free rewards screen: a reward for a rewarded video (again after each load of the
// menu), or once per kind for following a social link.
class FreeRewardButtonUI : public engine::Component {
public:
    enum class RewardType : int {
        WatchAD = 0,
        Instagram = 1,
        Youtube = 2,
        Facebook = 3,
        DownloadGame = 4,
        JoinDiscord = 5,
        Tiktok = 6,
    };

    RewardType rewardType = RewardType::WatchAD;
    // A taken social reward opens its link again when pressed.
    bool requiresURL = true;
    std::string url;
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::ui::Image> rewardImage;

    // What the kind pays, from the game data.
    Cost reward() const;
    // Shows "+" and the amount with its currency, or "thankYou" once taken.
    void CheckReward();
    // The button's click.
    void GetReward();
    bool IsTaken() const;
    static bool HasInternet();
    void WatchADCompleted();

    void Start() override;
};

template <>
struct EnumTraits<FreeRewardButtonUI::RewardType> {
    using E = FreeRewardButtonUI::RewardType;
    static constexpr std::array<EnumEntry<E>, 7> entries{{{E::WatchAD, "WatchAD"},
                                                          {E::Instagram, "Instagram"},
                                                          {E::Youtube, "Youtube"},
                                                          {E::Facebook, "Facebook"},
                                                          {E::DownloadGame, "DownloadGame"},
                                                          {E::JoinDiscord, "JoinDiscord"},
                                                          {E::Tiktok, "Tiktok"}}};
};
