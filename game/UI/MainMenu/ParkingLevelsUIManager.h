#pragma once
#include <vector>

#include "UI/MainMenu/ParkingLevelUI.h"
#include "Utilities/SingletonComponent.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The parking level map: its level buttons, their state colours, the highlight of the level to play
// and the label of completed levels. Hands the game-mode holder every level's reward when it starts.
class ParkingLevelsUIManager : public SingletonComponent<ParkingLevelsUIManager> {
public:
    // By level index.
    std::vector<engine::Ref<ParkingLevelUI>> levels;
    engine::Color currentLevelColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color lockedLevelColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color completedCityLevelColor{0, 1, 1, 1};
    engine::Color completedMountainLevelColor{0, 0, 0, 1};
    engine::Color mountainRoadColor{0, 0, 0, 1};
    // The two images that highlight the current level.
    engine::Ref<engine::ui::Image> effect1;
    engine::Ref<engine::ui::Image> effect2;
    engine::Ref<engine::ui::Text> completedLevelsText;

    // Evaluates every level button and hands the reward tables to the game-mode holder.
    void ArrangeRewards();
    // Puts the highlight on the current level's button and starts its pulse.
    void HighlightCurrentLevel(ParkingLevelUI& level);

    void Start() override;

private:
    engine::tween::Tween effectTweens_[2];
};
