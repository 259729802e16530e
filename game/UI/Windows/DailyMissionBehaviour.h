#pragma once
#include <memory>

#include "SystemsAndManagers/DailyMissionsManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// One row of the daily missions screen: the mission's line, its reward and the claim button.
class DailyMissionBehaviour : public engine::Component {
public:
    std::shared_ptr<DailyMissionsManager::ActiveMission> activeMission;

    // Authored.
    engine::ui::SpriteHandle moneyCurrencySprite, goldCurrencySprite;
    engine::Ref<engine::ui::Toggle> checkBox;
    engine::Ref<engine::ui::Text> missionText;
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Text> claimText, claimedText;
    engine::Ref<engine::ui::Image> currencyImage;
    engine::Color claimButtonActiveColor{0.2f, 0.8f, 0.2f, 1};
    engine::Color claimButtonInactiveColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color claimedButtonColor{0.3f, 0.3f, 0.3f, 1};
    engine::Color goldTextColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    engine::Color cashTextColor{0, 1, 0, 1};

    // Shows the mission; writes only what differs from what is shown.
    void Set(std::shared_ptr<DailyMissionsManager::ActiveMission> mission);
    // Pays a completed, unclaimed mission's reward and marks it claimed.
    void OnClickClaimButton();

    void Awake() override;
    void OnDestroy() override;
};
