#pragma once
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The end of a completed parking level: the reward, the time taken and the experience gained are
// revealed one row after the other (each fades in, slides down into place and counts up its
// figure), then the buttons fade in: the main menu, double the reward for a rewarded video, and
// the next level.
class ParkingLevelCompletedScreen : public ScreenBase<ParkingLevelCompletedScreen>, public InGamePartner {
public:
    engine::Ref<engine::ui::CanvasGroup> rewardGroup, timeGroup, expGroup, buttonsGroup;
    engine::Ref<engine::ui::Text> levelNumberText;
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> timeText, expText;
    engine::Ref<engine::ui::Button> nextLevelButton, doubleRewardButton;
    // Step length of the reveal, in seconds.
    float duration = 0.75f;
    // Height from which each row slides into place.
    int animPositionChange = 40;
    engine::tween::Ease animEase = engine::tween::Ease::InOutQuad;

    // The localized "completed", ": ", the localized "level", " " and the level's number.
    static std::string TitleLine();

    // Closes a pause menu over it first, then opens with the time text of the hub.
    void Open(const std::string& time);
    void OnClickMainMenuButton();
    // The level pays its reward once more for an earned video; the button is off while the video
    // runs and for good once it paid.
    void OnClickDoubleRewardButton();
    // The next parking level; a level without a next entry raises and writes nothing.
    void OnClickNextLevelButton();

    // The reveal of the last opening, while it runs.
    const engine::tween::Sequence& reveal() const { return reveal_; }

    Place PartnerPlace() const override { return Place::ParkingLevelCompletedScreen; }
    // Adds or removes Open on the hub's list of the same name.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

private:
    void OpeningAnimation(const std::string& time);
    void OnRevealed();
    // Stops the car's turn signals and the sensor beeps before the scene goes.
    static void StopCarSounds();

    engine::tween::Sequence reveal_;
    bool videoPending_ = false;
};
