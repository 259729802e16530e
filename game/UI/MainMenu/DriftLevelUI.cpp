/*
 * Fills one level button from its place in the list and starts that level when pressed. OnEnable
 * has to run before OpenDriftLevel, as it sets the label and the unlocked flag that the press
 * relies on. The press copies the level, map and rewards into GameModeManager and then loads the
 * scene.
 */
#include "UI/MainMenu/DriftLevelUI.h"

#include <charconv>
#include <string>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/LevelMapScenes.h"
#include "engine/ui/Button.h"

using Map = GameModeManager::Map;

const RemoteData::LevelRewardData& DriftLevelUI::LevelReward() {
    // Rows are keyed from 1, so index 0 reads "DriftLevel_1". The row is fixed by the value of
    // levelNum at the first call; later changes of levelNum do not reload it.
    if (!levelReward_)
        levelReward_ =
            RemoteData::Instance().DriftLevelRewards().at("DriftLevel_" + std::to_string(levelNum + 1));
    return *levelReward_;
}

void DriftLevelUI::OnEnable() {
    levelNum = transform().GetSiblingIndex();
    // A menu without the game data (a bare scene) shows no rewards.
    if (!RemoteConfigManager::Exists()) return;
    const auto& reward = LevelReward();
    if (levelRewardText && levelRewardCurrencyImage && reward.Reward)
        if (auto* transaction = CurrencyTransaction::Instance())
            transaction->SetCurrencyUI(*levelRewardText, *levelRewardCurrencyImage, *reward.Reward);
    if (EXPRewardText) EXPRewardText->SetText(std::to_string(reward.ExpReward));
    if (levelNumText) levelNumText->SetText(std::to_string(levelNum + 1));
    if (auto* image = GetComponent<engine::ui::Image>()) {
        // Maps other than these two keep the sprite the image already has.
        if (map == Map::CITY) image->SetSprite(cityMapImage);
        if (map == Map::MOUNTAIN) image->SetSprite(mountainMapImage);
    }
    if (!Initializer::Initialized) return;
    auto data = SaveSystem::PlayerData();
    // Missing player data counts as locked.
    levelUnlocked =
        data && SaveSystemExtensions::CheckDriftLevelIsUnlocked(data->LevelSystemData(), levelNum);
    if (auto* button = GetComponent<engine::ui::Button>()) button->SetEnabled(levelUnlocked);
    if (lockIcon) lockIcon->SetActive(!levelUnlocked);
}

void DriftLevelUI::OpenDriftLevel() {
    int n = 0;
    if (levelNumText) {
        const std::string& text = levelNumText->text();
        // Text that is not a number leaves n at 0, which the check below rejects. A label of "3"
        // gives n = 3 and so level index 2.
        std::from_chars(text.data(), text.data() + text.size(), n);
    }
    if (!levelUnlocked || n < 1) return;
    auto& modes = engine::Ref<GameModeManager>(GameModeManager::Instance()).deref();
    const auto& reward = LevelReward();
    modes.levelIndex = n - 1;
    modes.gameMode = GameModeManager::GameMode::DRIFT;
    modes.map = map;
    modes.levelReward = reward.Reward;
    modes.levelExpReward = reward.ExpReward;
    // Loading comes last, so the holder is complete before the scene change is requested.
    LevelMapScenes::Load(map);
}
