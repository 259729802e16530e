#pragma once
#include <array>

#include "Utilities/EnumTraits.h"
#include "engine/core/Component.h"

// A button of the free rewards screen: a reward for a rewarded video, or once per kind for
// following a social link.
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
