#pragma once
#include "Game/MysteryReward.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/PopupBase.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// The banner of a picked-up mystery reward: the kind's icon, "+" the amount in the kind's colour,
// and icons flying out. It closes itself 4 s after it opened.
class MysteryRewardPopup : public PopupBase<MysteryRewardPopup>, public InGamePartner {
public:
    static constexpr float kCloseDelay = 4.0f;

    // Its parent's parent is the banner panel; its last child is no flying icon.
    engine::Ref<engine::Transform> mysteryRewardAnimMoneyIconsParent;
    engine::Ref<engine::ui::Image> mysteryRewardBigRewardIcon;
    engine::Ref<engine::ui::Text> mysteryRewardText;
    engine::ui::SpriteHandle cashIcon, goldIcon, expIcon;

    // The icons, text and colour of the reward's kind.
    void ChangeRewardInformations(MysteryReward& mysteryReward);
    void OpenMysteryRewardPanel(MysteryReward& mysteryReward);
    void CloseMysteryRewardPanel();
    void CloseMysteryReward();
    void MoneyAnimation(engine::Transform& moneysParent);

    Place PartnerPlace() const override { return Place::MysteryRewardPopup; }
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

private:
    engine::GameObject* Banner() const;
    engine::tween::Tween closeCall_;
};
