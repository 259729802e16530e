/*
 * Derives a level button's state from the save data and carries a click through to loading the
 * map. CheckAvailability sets the two state flags, colours the button and its road, and calls the
 * manager back for the current level. LevelReward depends on those flags and keeps its first
 * result, so the state has to be evaluated before the reward is read. A click passes that reward
 * to the info panel, whose play button calls OpenParkingLevel.
 */
#include "UI/MainMenu/ParkingLevelUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core/Initializer.h"
#include "Core/SceneLoader.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/LevelMapScenes.h"
#include "UI/MainMenu/ParkingLevelSelectUI.h"
#include "UI/MainMenu/ParkingLevelsUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using Map = GameModeManager::Map;

namespace {
bool Unlocked(int levelIndex) {
    auto data = SaveSystem::PlayerData();
    // Without player data every level counts as locked.
    return data && SaveSystemExtensions::CheckParkingLevelIsUnlocked(data->LevelSystemData(), levelIndex);
}
}  // namespace

void ParkingLevelUI::OnEnable() {
    CheckAvailability();
}

void ParkingLevelUI::CheckAvailability() {
    // Before initialization the flags and colours keep their earlier values.
    if (!Initializer::Initialized) return;
    ParkingLevelsUIManager* manager = levelsUIManager.get();
    auto* image = GetComponent<engine::ui::Image>();
    levelUnlocked = Unlocked(levelNum);
    // The current level is the last one unlocked: with levels 0 to 6 unlocked, 6 is current and 5
    // is completed.
    isCurrentLevel = levelUnlocked && !Unlocked(levelNum + 1);
    if (levelUnlocked && manager) {
        if (roadBeforeThisLevel && IsRoadBetweenMountainLevels())
            roadBeforeThisLevel->SetColor(manager->mountainRoadColor);
        if (image)
            image->SetColor(isCurrentLevel     ? manager->currentLevelColor
                            : map != Map::CITY ? manager->completedMountainLevelColor
                                               : manager->completedCityLevelColor);
        if (isCurrentLevel) manager->HighlightCurrentLevel(*this);
    } else if (manager && image) {
        image->SetColor(manager->lockedLevelColor);
    }
    // The road leading to a locked level is hidden, with or without a manager.
    if (roadBeforeThisLevel) roadBeforeThisLevel->gameObject().SetActive(levelUnlocked);
}

bool ParkingLevelUI::IsRoadBetweenMountainLevels() const {
    // Levels 0 and 1 stop here, which also keeps levelNum - 1 from being negative when it is cast
    // to size_t.
    if (levelNum < 2 || !levelsUIManager) return false;
    const auto& levels = levelsUIManager->levels;
    const size_t previous = static_cast<size_t>(levelNum - 1);
    return previous < levels.size() && levels[previous] && levels[previous]->map == Map::MOUNTAIN &&
           map == Map::MOUNTAIN;
}

const RemoteData::LevelRewardData& ParkingLevelUI::LevelReward() {
    if (levelReward_) return *levelReward_;
    RemoteData::LevelRewardData reward =
        RemoteData::Instance().ParkingLevelRewards().at("ParkingLevel_" + std::to_string(levelNum + 1));
    // For a completed levelNum 4, a price of 150 becomes 112.5 and is rounded up to 113.
    // Experience of 40 becomes 20 - 5 = 15, while 8 would give 4 - 5 = -1 and is raised to 0.
    if (levelUnlocked && !isCurrentLevel) {
        // A replay: the copy changes, the remote table does not.
        if (reward.Reward)
            reward.Reward->price =
                static_cast<int>(std::ceil(static_cast<float>(reward.Reward->price) * 0.75f));
        reward.ExpReward = std::max(0, reward.ExpReward / 2 - (levelNum + 1));
    }
    levelReward_ = reward;
    return *levelReward_;
}

void ParkingLevelUI::OnClickLevel() {
    if (!levelUnlocked) return;
    ParkingLevelSelectUI* panel = ParkingLevelSelectUI::Instance();
    if (!panel) return;
    const auto& reward = LevelReward();
    // The panel keeps the action after this call, so it holds a Ref that is tested when play is
    // pressed.
    engine::Ref<ParkingLevelUI> self(this);
    panel->OpenLevelInfoPanel(
        levelNum, map, reward.Reward.value_or(Cost{}), reward.ExpReward,
        [self] {
            if (self) self->OpenParkingLevel();
        },
        engine::ui::RectTransform::Of(gameObject()));
}

void ParkingLevelUI::OpenParkingLevel() {
    auto& modes = engine::Ref<GameModeManager>(GameModeManager::Instance()).deref();
    const auto& reward = LevelReward();
    // All fields are written before Load, so the chosen level is in place when the map starts
    // loading. The reward stays optional here, whereas the panel gets an empty Cost when there is
    // none.
    modes.levelIndex = levelNum;
    modes.gameMode = GameModeManager::GameMode::PARKING;
    modes.map = map;
    modes.levelReward = reward.Reward;
    modes.levelExpReward = reward.ExpReward;
    LevelMapScenes::Load(map);
}
