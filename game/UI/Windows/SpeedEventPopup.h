#pragma once
#include <random>
#include <string>

#include "UI/Windows/PopupBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class InGameEventManager;

// The result of a speed check: the captured speed, then the reward with flying money, or the
// required speed with the be-faster panel. It shows and hides itself, without the popup manager.
class SpeedEventPopup : public PopupBase<SpeedEventPopup> {
public:
    static constexpr float kCloseDelay = 4.0f;
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};

    engine::Ref<engine::ui::Text> speedText;
    engine::Ref<engine::ui::Text> rewardMoneyText;
    engine::Ref<engine::ui::CanvasGroup> beFasterPanel;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::GameObject> speedPanel;
    engine::Ref<engine::Transform> animMoneyIconsParent;
    engine::Ref<engine::ui::RectTransform> moneyGoPositionRectTransform;

    void OpenSpeedcheckPopup(float requiredSpeed, bool isSuccessed, int rewardMoney);
    void CloseSpeedPanel();
    // Every icon flies from the parent to the target point (within 40 units), one 0.2 s after the other.
    void MoneyAnimation(engine::Transform& moneysParent);

    // The speed line: "<label>: 102 KPH", or the speed x 0.62 and "MPH" when the car shows miles.
    static std::string SpeedLine(const std::string& label, float kmh);

    void SubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    void UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager);

private:
    void ScheduleClose();
    void ShowFailure(float requiredSpeed);
    engine::tween::Tween closeCall_;
    std::minstd_rand random_{std::random_device{}()};
};
