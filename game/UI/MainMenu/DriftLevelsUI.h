#pragma once
#include <vector>

#include "Core/Cost.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "UI/MainMenu/DriftLevelUI.h"
#include "Utilities/SingletonComponent.h"

// The drift level list: hands the game-mode holder every level's reward, experience and map when
// it starts.
class DriftLevelsUI : public SingletonComponent<DriftLevelsUI> {
public:
    std::vector<engine::Ref<DriftLevelUI>> levels;
    std::vector<Cost> driftLevelRewards;
    std::vector<int> driftLevelEXPRewards;
    // One map per level, the buttons' maps.
    std::vector<GameModeManager::Map> driftLevelMaps;

    void Start() override;
};
