/*
 * Drives a level-up from the gain of experience to the reward and the text on the panel. InAGame
 * marks the game as started, sets the scene type and gives the scene a player record before it
 * adds the components that work with them, then runs one frame. The tests reach the level system
 * and the language table through plain pointers into the world, so these are valid only while the
 * fixture lives. GainExp starts the level-up, and the rest plays out over simulated time, which is
 * why the later checks follow a RunFor.
 */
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

namespace {
// A game scene with the authored level system, for a player at the given level.
struct InAGame {
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    LanguageManager* language = nullptr;
    UserLevelSystem* levels = nullptr;

    InAGame(int level, int nextLevelExp) {
        // Both statics are set before a component exists, so code that runs on waking already sees
        // a started game of the Game type.
        Initializer::Initialized = true;
        SceneDeterminer::SetSceneType(SceneType::Game);
        data = GivePlayerRecord(world.scene());
        data->SetUserLevel(level);
        data->ExpData()->SetNextLevelExp(nextLevelExp);
        world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
        language = &world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
        levels = &LevelUpPanel::AddUserLevelSystem(world.scene());
        world.Step();
    }
};
}  // namespace

TEST(LevelUpPanel, ALevelUpInAGameOpensTheAuthoredPanelWhoseButtonPaysTheReward) {
    InAGame game(1, 100);
    auto& world = game.world;
    auto& levels = *game.levels;
    // The player needs 100 for the next level, so a gain of exactly 100 must already count as a
    // level-up.
    levels.GainExp(100);
    auto& panel = world.Find<engine::ui::CanvasGroup>("UserLevelSystem/Canvas/LevelUpMenu");
    EXPECT_EQ(&panel.gameObject(), levels.levelUpMenu.get());
    world.RunFor(4.5f);
    EXPECT_EQ(levels.levelUpText->text(), "Level Up!");
    // An accepted click is required here, because the amounts below are paid by it.
    ASSERT_TRUE(world.Find<engine::ui::Button>("UserLevelSystem/Canvas/LevelUpMenu/CollectButton").Click());
    EXPECT_EQ(game.data->Cash(), 2000);
    EXPECT_EQ(game.data->Gold(), 5);
    // The panel has 0.6 seconds after the click to close.
    world.RunFor(0.6f);
    EXPECT_FALSE(levels.levelUpMenu->activeSelf());
}

TEST(LevelUpPanel, EveryLevelOfTheUnlockTableNamesItsFeaturesOnThePanel) {
    InAGame game(2, 260);
    auto& levels = *game.levels;
    // Each rule that opens at a player level is named once, by keys the table holds.
    int levelRules = 0;
    // The expected count comes from the built-in rules, so it follows the table when a rule is
    // added.
    const RemoteData builtIn;
    for (const auto& [id, rule] : builtIn.UnlockFeatures())
        if (rule->AchieveMethod == RemoteData::UnlockFeatureData::AchieveType::ByReachLevel) ++levelRules;
    EXPECT_EQ(levels.unlockedElements.size(), static_cast<size_t>(levelRules));
    for (const auto& element : levels.unlockedElements) {
        EXPECT_NE(game.language->GetValue(element.typeLanguageID), "NAN") << element.typeLanguageID;
        EXPECT_NE(game.language->GetValue(element.elementLanguageID), "NAN") << element.elementLanguageID;
    }

    // The gain lifts the player from level 2 to 3, and only the features of level 3 are then
    // listed.
    levels.GainExp(260);
    game.world.RunFor(5.0f);
    EXPECT_EQ(game.data->UserLevel(), 3);
    EXPECT_TRUE(levels.unlockedElementsGO->activeSelf());
    EXPECT_EQ(levels.unlockedElementsText->text(),
              "- Tuning: <color=#38a976>Decals</color> \n"
              "- Tuning: <color=#38a976>Window Tint</color> \n"
              "- Tuning: <color=#38a976>Neon Lights</color> \n"
              "- Tuning: <color=#38a976>Wheels</color> \n"
              "- Game Mode: <color=#38a976>Multiplayer</color> \n");
}
