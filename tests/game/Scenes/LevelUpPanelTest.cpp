#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/PluginCenter.h"
#include "Scenes/LevelUpPanel.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

TEST(LevelUpPanel, ALevelUpInAGameOpensTheAuthoredPanelWhoseButtonPaysTheReward) {
    engine::testing::TestWorld world;
    Initializer::Initialized = true;
    SceneDeterminer::SetSceneType(SceneType::Game);
    auto data = GivePlayerRecord(world.scene());
    data->SetUserLevel(1);
    data->ExpData()->SetNextLevelExp(100);
    world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
    world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    auto& levels = LevelUpPanel::AddUserLevelSystem(world.scene());
    world.Step();

    levels.GainExp(100);
    auto& panel = world.Find<engine::ui::CanvasGroup>("UserLevelSystem/Canvas/LevelUpMenu");
    EXPECT_EQ(&panel.gameObject(), levels.levelUpMenu.get());
    world.RunFor(4.5f);
    EXPECT_EQ(levels.levelUpText->text(), "Level Up!");
    ASSERT_TRUE(world.Find<engine::ui::Button>("UserLevelSystem/Canvas/LevelUpMenu/CollectButton").Click());
    EXPECT_EQ(data->Cash(), 2000);
    EXPECT_EQ(data->Gold(), 5);
    world.RunFor(0.6f);
    EXPECT_FALSE(levels.levelUpMenu->activeSelf());
}

TEST(LevelUpPanel, EveryLevelOfTheUnlockTableNamesItsFeaturesOnThePanel) {
    engine::testing::TestWorld world;
    Initializer::Initialized = true;
    SceneDeterminer::SetSceneType(SceneType::Game);
    auto data = GivePlayerRecord(world.scene());
    data->SetUserLevel(2);
    data->ExpData()->SetNextLevelExp(260);
    world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
    auto& language = world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    auto& levels = LevelUpPanel::AddUserLevelSystem(world.scene());
    world.Step();

    // Each rule that opens at a player level is named once, in words of every language.
    int levelRules = 0;
    for (const auto& [id, rule] : RemoteData().UnlockFeatures())
        if (rule->AchieveMethod == RemoteData::UnlockFeatureData::AchieveType::ByReachLevel) ++levelRules;
    EXPECT_EQ(levels.unlockedElements.size(), static_cast<size_t>(levelRules));
    for (const auto& element : levels.unlockedElements) {
        EXPECT_NE(language.GetValue(element.typeLanguageID), "NAN") << element.typeLanguageID;
        EXPECT_NE(language.GetValue(element.elementLanguageID), "NAN") << element.elementLanguageID;
    }

    levels.GainExp(260);
    world.RunFor(5.0f);
    EXPECT_EQ(data->UserLevel(), 3);
    EXPECT_TRUE(levels.unlockedElementsGO->activeSelf());
    EXPECT_EQ(levels.unlockedElementsText->text(),
              "- Tuning: <color=#38a976>Decals</color> \n"
              "- Tuning: <color=#38a976>Window Tint</color> \n"
              "- Tuning: <color=#38a976>Neon Lights</color> \n"
              "- Tuning: <color=#38a976>Wheels</color> \n"
              "- Game Mode: <color=#38a976>Multiplayer</color> \n");
}
