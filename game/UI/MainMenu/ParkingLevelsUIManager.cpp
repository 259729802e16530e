/*
 * Evaluates the level buttons at start and copies their rewards into the game-mode holder's
 * tables. While a button is evaluated it may call back into HighlightCurrentLevel, which moves the
 * two shared effect images onto it and rewrites the label. The reward tables and the button list
 * share the same index.
 */
#include "UI/MainMenu/ParkingLevelsUIManager.h"

#include <string>

#include "SystemsAndManagers/RemoteConfigManager.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void ParkingLevelsUIManager::Start() {
    ArrangeRewards();
}

void ParkingLevelsUIManager::ArrangeRewards() {
    // Nothing is evaluated or written unless both the remote configuration and the game-mode
    // holder exist.
    if (!RemoteConfigManager::Exists() || !GameModeManager::Instance()) return;
    auto& modes = engine::Ref<GameModeManager>(GameModeManager::Instance()).deref();
    // Sized to the whole list first, so an empty slot keeps a default cost and 0 experience and
    // the later indices still match.
    modes.parkingLevelRewards.assign(levels.size(), Cost{});
    modes.parkingLevelEXPRewards.assign(levels.size(), 0);
    for (size_t i = 0; i < levels.size(); ++i) {
        ParkingLevelUI* level = levels[i].get();
        if (!level) continue;
        // Must come before LevelReward, which uses the flags set here to choose between full and
        // replay pay.
        level->CheckAvailability();
        const auto& reward = level->LevelReward();
        modes.parkingLevelRewards[i] = reward.Reward.value_or(Cost{});
        modes.parkingLevelEXPRewards[i] = reward.ExpReward;
    }
}

void ParkingLevelsUIManager::HighlightCurrentLevel(ParkingLevelUI& level) {
    if (completedLevelsText)
        completedLevelsText->SetText(MenuHelpers::Localized("completed") + " " +
                                     std::to_string(level.levelNum) + "/" + std::to_string(levels.size()));
    engine::ui::Image* effects[] = {effect1.get(), effect2.get()};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Image* effect = effects[i];
        if (!effect) continue;
        // A new pulse replaces the one an earlier evaluation started.
        effectTweens_[i].Kill();
        effect->transform().SetParent(&level.transform(), false);
        engine::ui::RectTransform::Of(effect->gameObject()).SetAnchoredPosition({0, 0});
        effect->gameObject().SetActive(true);
        effectTweens_[i] = engine::tween::Fade(*effect, 0, 1)
                               .SetEase(engine::tween::Ease::InOutQuad)
                               .SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
}
