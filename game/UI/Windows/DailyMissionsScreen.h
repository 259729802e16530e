#pragma once
#include <string>
#include <vector>

#include "UI/Windows/DailyMissionBehaviour.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

// Today's six missions with their progress, rewards and claim buttons, and the countdown to the
// next day's. Whether open or not, it keeps the top bar's missions badge up to date.
class DailyMissionsScreen : public ScreenFadeAnimation<DailyMissionsScreen> {
public:
    // Authored.
    engine::Ref<engine::ui::Text> nextMissionsText;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    // The row template placed in the list, and the object template further rows are made from.
    engine::Ref<DailyMissionBehaviour> spawnableMissionPrefab;
    std::string missionRowTemplate;
    // The rows in list order; the placed template is the first.
    std::vector<engine::Ref<DailyMissionBehaviour>> spawnedMissionPrefabs;
    bool subscribed = false;
    // Space between two rows.
    static constexpr float kRowSpacing = 12;

    void OnShow(const WindowData& data) override;
    void OnClickBackButton() override;
    void OnClosedAfterAnimation() override {}

    // The missions changed: the badge, and the rows while the screen is open.
    void OnUpdatedMissions();
    // Refreshes the rows in place when they show the same kinds in the same order; rebuilds them otherwise.
    void RefreshMissionsUI();
    // The countdown as "HH:mm:ss", hours 0 to 23; 00:00:00 when not positive.
    static std::string RemainingTimeText(float seconds);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
