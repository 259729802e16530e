#pragma once
#include <optional>

#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// One button of the drift level list; its level is its place among its siblings.
class DriftLevelUI : public engine::Component {
public:
    GameModeManager::Map map = GameModeManager::Map::RACETRACK;
    // The level index, counted from 0.
    int levelNum = 1;
    bool levelUnlocked = false;
    engine::Ref<engine::ui::Text> levelRewardText;
    engine::Ref<engine::ui::Image> levelRewardCurrencyImage;
    engine::Ref<engine::ui::Text> EXPRewardText;
    engine::Ref<engine::ui::Text> levelNumText;
    engine::Ref<engine::GameObject> lockIcon;
    engine::ui::SpriteHandle cityMapImage;
    engine::ui::SpriteHandle mountainMapImage;

    // The remote table's row of the level, the same on replays; taken at the first read and kept.
    const RemoteData::LevelRewardData& LevelReward();
    // Writes the level into the game-mode holder and loads its map; a locked level does nothing.
    void OpenDriftLevel();

    void OnEnable() override;

private:
    std::optional<RemoteData::LevelRewardData> levelReward_;
};
