#pragma once
#include <optional>

#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class ParkingLevelsUIManager;

// One level button of the parking level map: locked, current (the one to play next) or completed.
class ParkingLevelUI : public engine::Component {
public:
    GameModeManager::Map map = GameModeManager::Map::CITY;
    // The level index, counted from 0.
    int levelNum = 1;
    engine::Ref<ParkingLevelsUIManager> levelsUIManager;
    // The road drawn from the previous level to this one; may be absent.
    engine::Ref<engine::ui::Image> roadBeforeThisLevel;

    bool levelUnlocked = false;
    bool isCurrentLevel = false;

    // Colours the button by its state; the current level also takes the highlight and the label.
    void CheckAvailability();
    // What the level pays when played from the map, taken at the first read and kept: the remote
    // table's row for the current and the locked levels; for a completed level a replay of 75 % of
    // the price (rounded up) and half the experience less the level number, never below 0.
    const RemoteData::LevelRewardData& LevelReward();
    bool IsRoadBetweenMountainLevels() const;
    // Opens the level's info panel beside the button; a locked level ignores the click.
    void OnClickLevel();
    // Writes the level into the game-mode holder and loads its map.
    void OpenParkingLevel();

    void OnEnable() override;

private:
    std::optional<RemoteData::LevelRewardData> levelReward_;
};
