#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/PluginCenter.h"
#include "Scenes/LevelUpPanel.h"
#include "SystemsAndManagers/LanguageManager.h"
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
