#pragma once
// A parking, drift or test-drive game of the generated content, played from the menus, with the
// map scene's own result, fail and pause screens; the ad agent is the build's local one, told by
// the settings whether a rewarded video earns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/LevelTemplates.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/Notify.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Settings.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/ui/Button.h"
#include "game/Game/MapGameFixture.h"

struct LevelScreensWorld {
    using GameMode = GameModeManager::GameMode;
    using Map = GameModeManager::Map;

    MapGame game;
    bool started = false;

    // Every level pays 100 Money times its number and 10 experience times its number.
    explicit LevelScreensWorld(GameMode mode, int levelIndex = 0, Map map = Map::CITY) {
        LevelTemplates::Register();
        if (!game.booted) return;
        auto& modes = *GameModeManager::Instance();
        modes.parkingLevelRewards.clear();
        modes.parkingLevelEXPRewards.clear();
        for (int i = 0; i < static_cast<int>(modes.parkingLevelMaps.size()); ++i) {
            modes.parkingLevelRewards.emplace_back(100 * (i + 1), Currency::Money);
            modes.parkingLevelEXPRewards.push_back(10 * (i + 1));
        }
        modes.driftLevelMaps = {Map::MOUNTAIN, Map::CITY};
        modes.driftLevelRewards = {Cost(100, Currency::Money), Cost(200, Currency::Money)};
        modes.driftLevelEXPRewards = {10, 20};
        started = game.Play(mode, map, levelIndex);
    }

    template <typename T>
    T& Screen() {
        return *ScreenBase<T>::Instance();
    }
    // A button of a screen by its path under the screen's content.
    template <typename T>
    engine::ui::Button& Button(const std::string& path) {
        auto* object = Screen<T>().content->transform().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->gameObject().template GetComponent<engine::ui::Button>();
    }
    static std::string Text(const std::string& key) { return LanguageManager::Instance()->GetValue(key); }
    static bool Notified(const std::string& key) {
        for (const auto& notice : DialogSystem::Instance()->NotifyList)
            if (notice && !notice->isUseable && notice->Content->text() == Text(key)) return true;
        return false;
    }
    static std::shared_ptr<engine::services::LocalAdMediation> Ads() {
        return std::dynamic_pointer_cast<engine::services::LocalAdMediation>(
            engine::services::AdMediation::Agent());
    }
    // A rewarded video answers within a frame and the busy cover after it lasts 1 s of real time.
    void WatchVideo() { game.world.RunFor(1.5f); }
    int Cash() { return game.data()->Cash(); }
    int Gold() { return game.data()->Gold(); }
};
