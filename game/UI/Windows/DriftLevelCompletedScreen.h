#pragma once
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The end of a completed drift level: the score, the reward, the time and the experience are
// revealed one row after the other (each fades in and counts up its figure), then the buttons fade
// in. Its buttons are the screen buttons' (main menu, double reward, next level).
class DriftLevelCompletedScreen : public ScreenBase<DriftLevelCompletedScreen>, public InGamePartner {
public:
    // Each carries a canvas group.
    engine::Ref<engine::Transform> scorePanel, rewardPanel, timePanel, expPanel, buttonsParent;
    engine::Ref<engine::ui::Text> scoreText, rewardText;
    engine::Ref<engine::ui::Image> rewardCurrencyImage;
    engine::Ref<engine::ui::Text> timeText, expText, levelNumberText;
    // Made non-interactable after the reveal when no drift level follows.
    engine::Ref<engine::ui::Button> nextLevelButton;
    float duration = 0.75f;
    engine::tween::Ease animEase = engine::tween::Ease::InOutQuad;

    // Closes a pause menu over it first, then opens with the drift manager's score and time.
    void Open(int finalScore, const std::string& time);
    void Close();

    const engine::tween::Sequence& reveal() const { return reveal_; }

    Place PartnerPlace() const override { return Place::DriftLevelCompletedScreen; }
    // Adds or removes Open on the hub's list of the same name.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

private:
    void OnRevealed();

    engine::tween::Sequence reveal_;
};
