#pragma once
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/InGameInterfaceBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class DriftManager;

// The drift level's heads-up interface: the clock, the running combo with its multiplier and the
// banked total against the goal.
class DriftInterface : public InGameInterfaceBase<DriftInterface>, public InGamePartner {
public:
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kWhite{1, 1, 1, 1};

    engine::Ref<engine::ui::Text> currentPointText;
    engine::Ref<engine::ui::Text> totalPointText;
    engine::Ref<engine::ui::Text> multiplierText;
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Text> ScoreGoalText;
    engine::Ref<engine::GameObject> currentScoreDisplayer;
    engine::Ref<engine::GameObject> multiplierDisplayer;

    void Open(int scoreGoal);
    void Close();
    // The running combo, shown while it has points; the multiplier while there is one.
    void DisplayCurrentScore(float currentPoint, const std::string& multiplier);
    // The banked total, green once it beats the goal.
    void OnTotalPointChanged(float totalPoint, float scoreGoal);
    // Red in the last five seconds, white before.
    void ChangeTimeText(bool isLastFiveSeconds, const std::string& time);

    void SubscribeDriftManager(DriftManager& driftManager);
    void UnsubscribeDriftManager(DriftManager& driftManager);
    Place PartnerPlace() const override { return Place::DriftInterface; }
    // Adds or removes Open and Close on the hub's drift-interface lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
};
