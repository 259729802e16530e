/*
 * Gathers the rewards of the listed buttons at start and copies them into GameModeManager, in
 * lists indexed like the buttons.
 */
#include "UI/MainMenu/DriftLevelsUI.h"

#include "SystemsAndManagers/RemoteConfigManager.h"

void DriftLevelsUI::Start() {
    if (!RemoteConfigManager::Exists() || !GameModeManager::Instance()) return;
    // Sizing both lists first keeps the indexes aligned: an empty slot keeps a default Cost and 0
    // experience instead of shifting the later levels.
    driftLevelRewards.assign(levels.size(), Cost{});
    driftLevelEXPRewards.assign(levels.size(), 0);
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]) continue;
        const auto& reward = levels[i]->LevelReward();
        driftLevelRewards[i] = reward.Reward.value_or(Cost{});
        driftLevelEXPRewards[i] = reward.ExpReward;
    }
    auto& modes = engine::Ref<GameModeManager>(GameModeManager::Instance()).deref();
    modes.driftLevelRewards = driftLevelRewards;
    modes.driftLevelEXPRewards = driftLevelEXPRewards;
    modes.driftLevelMaps.assign(driftLevelMaps.begin(), driftLevelMaps.end());
}
