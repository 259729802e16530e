#pragma once
// The main menu as a player who owns and drives the Golf, has finished the tutorial and is level 10
// reaches it (see GarageWorld), with what the menu's tests read: notices, localized texts, the
// screens' buttons by path and a fresh load of the menu after the record was changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/LevelSystemData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/UI/Windows/AccountMenuWorld.h"
#include "game/UI/Windows/GarageWorld.h"

namespace menu_testing {

constexpr const char* kScreens = "Canvas/Screens/";
constexpr const char* kTopPanel = "Canvas/MainMenuTopPanel/";

struct MenuWorld : garage_testing::GarageWorld {
    using GarageWorld::GarageWorld;

    // The menu loaded again for the record as it stands now.
    void Reload() {
        world.LoadScene(GameScenes::MainMenu);
        world.RunFor(0.5f);
    }
    // A click on a screen's button ("ModeSelectionScreen/Content/DriftModeButton") and its fades.
    bool ClickOn(const std::string& screenPath, float seconds = 1.0f) {
        return ClickAndWait(std::string(kScreens) + screenPath, seconds);
    }
    std::string ScreenText(const std::string& screenPath) { return Text(std::string(kScreens) + screenPath); }
    engine::ui::Image& ScreenImage(const std::string& screenPath) {
        return world.Find<engine::ui::Image>(std::string(kScreens) + screenPath);
    }

    static std::string Localized(const std::string& key, const std::vector<std::string>& args = {}) {
        const std::string text = LanguageManager::Instance()->GetValue(key, args);
        EXPECT_NE(text, "NAN") << key;
        return text;
    }
    // Whether a notice with the key's text shows now.
    static bool Notified(const std::string& key) {
        for (const auto& text : account_testing::AccountMenuWorld::Notices())
            if (text == Localized(key)) return true;
        return false;
    }
    static void SetUnlockedParkingLevels(int count) {
        Data()->LevelSystemData()->SetUnlockedParkingLevelCount(count);
    }
    static void SetUnlockedDriftLevels(int count) {
        Data()->LevelSystemData()->SetUnlockedDriftLevelCount(count);
    }
};

}  // namespace menu_testing
