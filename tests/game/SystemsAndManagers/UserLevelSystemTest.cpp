/*
 * Checks how experience turns into levels, ranks, rewards and the level-up panel. Every test
 * builds a LevelScene, which sets the static start-up state, creates the objects and the player
 * record, and runs one step before the test begins. A test then usually calls GainExp, which
 * changes the shared player record and, in a game scene, opens the panel; CollectRewards or the
 * rewarded video pays out and closes it. The panel animates over simulated time, so its texts are
 * read only after the world has run for long enough.
 */
#include <gtest/gtest.h>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/ADSManager.h"
#include "Native/PluginCenter.h"
#include "Scenes/DailySystemsWindows.h"
#include "Scenes/LevelUpPanel.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using engine::GameObject;
using engine::services::AnalyticsLog;
using Rank = UserLevelSystem::Rank;
namespace ui = engine::ui;

namespace {
// A scene with the level system and its panel as the splash makes them, and a player at level 1 as
// after the first run.
struct LevelScene {
    // Declared first and so destroyed last: levels and panel are plain pointers to objects in this
    // world's scene and are valid only while it lives.
    engine::testing::TestWorld world;
    // Stays null when withSaveSystem is false; Level, Current, Next and PutAtLevel must not be
    // called then.
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    UserLevelSystem* levels = nullptr;
    GameObject* panel = nullptr;

    struct Options {
        SceneType type = SceneType::Game;
        bool withSaveSystem = true;
        bool initialized = true;
        bool loggedIn = true;
    };
    // A separate constructor, because a default argument of Options{} is rejected by common
    // compilers: the nested member initializers can be used only once the outer class is complete,
    // as it is inside a constructor.
    LevelScene() : LevelScene(Options{}) {}
    explicit LevelScene(Options o) {
        // Both values are static and outlive a scene, so they are written on each construction and
        // no earlier test's choice carries over. They must be in place before the components below
        // start.
        Initializer::Initialized = o.initialized;
        SceneDeterminer::SetSceneType(o.type);
        auto& scene = world.scene();
        {
            engine::DeferAwake wiring;
            if (o.withSaveSystem) {
                data = GivePlayerRecord(scene);
                data->SetUserLevel(1);
                data->ExpData()->SetNextLevelExp(100);
            }
            RegisterWindowTemplates();
            scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
            scene.CreateObject("LanguageManager").AddComponent<LanguageManager>();
            scene.CreateObject("ADSManager").AddComponent<ADSManager>();

            // With initialized false the system removes itself before the constructor ends, so
            // levels must not be used in such a scene.
            levels = &LevelUpPanel::AddUserLevelSystem(scene);
            panel = levels->levelUpMenu.get();
        }
        if (auto* save = SaveSystem::Instance()) {
            // A fresh LoginInfo counts as logged out until GuestLogin is called, which is what the
            // loggedIn option turns on or off.
            save->loginInfo = std::make_shared<LoginInfo>();
            if (o.loggedIn) save->loginInfo->GuestLogin();
        }
        world.Step();
        engine::TaskPool::WaitIdle();
    }

    // The level-up panel's whole animation: titles, icon, rewards and the features box.
    void WaitForThePanel() { world.RunFor(4.5f); }
    int Level() const { return data->UserLevel(); }
    int Current() const { return data->ExpData()->CurrentExp(); }
    int Next() const { return data->ExpData()->NextLevelExp(); }
    // Puts the player at a level with its first-run requirement grown as the game grows it.
    void PutAtLevel(int level) {
        // Leaving level l raises the requirement by 60 * l + levelAccrual. With an accrual of 100
        // that gives 100, then 260, then 480. The values go straight into the record, so no
        // level-up event, panel or refresh follows.
        int next = 100;
        for (int l = 1; l < level; ++l) next += 60 * l + levels->levelAccrual;
        data->SetUserLevel(level);
        data->ExpData()->SetNextLevelExp(next);
        data->ExpData()->SetCurrentExp(0);
    }
    std::string TileText(const engine::Ref<GameObject>& tile) const {
        return tile->GetComponentInChildren<ui::Text>(true)->text();
    }
};

// States the bands a second time, apart from the system, with inclusive upper ends: 17 is still
// Senior, 18 is Dravolt and 35 is Legendary. Zero and negative levels fall into Beginner.
Rank ExpectedRank(int level) {
    if (level <= 3) return Rank::Beginner;
    if (level <= 6) return Rank::Amateur;
    if (level <= 9) return Rank::Valet;
    if (level <= 13) return Rank::Experienced;
    if (level <= 17) return Rank::Senior;
    if (level <= 34) return Rank::Dravolt;
    return Rank::Legendary;
}
}  // namespace

TEST(UserLevelSystem, EveryLevelHasTheRankOfItsBand) {
    LevelScene s;
    // Indexed by the number of the Rank value, so the order must match the order of the enum.
    const char* titles[] = {"BEGINNER", "AMATEUR", "VALET", "EXPERIENCED", "SENIOR", "DRAVOLT", "LEGENDARY"};
    for (int level = -2; level <= 60; ++level) {
        const Rank rank = ExpectedRank(level);
        EXPECT_EQ(s.levels->GetUserRank(level), rank) << level;
        EXPECT_EQ(s.levels->GetUserRankString(level), titles[static_cast<int>(rank)]) << level;
    }
}

TEST(UserLevelSystem, AGainRaisesAtMostOneLevelAndKeepsTheSurplus) {
    LevelScene s;
    // 300 against a requirement of 100 leaves 200 as surplus, and the next requirement is 100 + 60
    // + 100 = 260. The total is never reduced by a level-up.
    s.levels->GainExp(300);
    EXPECT_EQ(s.Level(), 2);
    EXPECT_EQ(s.Current(), 200);
    EXPECT_EQ(s.Next(), 260);
    EXPECT_EQ(s.data->ExpData()->TotalExp(), 300);

    s.levels->GainExp(1);
    EXPECT_EQ(s.Level(), 2);
    EXPECT_EQ(s.Current(), 201);

    s.levels->GainExp(99);  // 300 of 260
    EXPECT_EQ(s.Level(), 3);
    EXPECT_EQ(s.Current(), 40);
    EXPECT_EQ(s.Next(), 480);
    EXPECT_EQ(s.data->ExpData()->TotalExp(), 400);
}

TEST(UserLevelSystem, TheRequirementToLeaveALevelGrowsAsThirtyLSquaredPlusSeventyL) {
    LevelScene s;
    for (int level = 1; level <= 10; ++level) {
        ASSERT_EQ(s.Level(), level);
        EXPECT_EQ(s.Next(), 30 * level * level + 70 * level) << level;
        // Gaining exactly the requirement is enough to level up and leaves no surplus, so the next
        // round starts from zero experience.
        s.levels->GainExp(s.Next());
    }
}

TEST(UserLevelSystem, RewardsGrowWithTheLevel) {
    LevelScene s;
    // Both levels fit 1000 + 500 * level for cash and level + 3 for gold.
    EXPECT_EQ(s.levels->CashReward(2), 2000);
    EXPECT_EQ(s.levels->GoldReward(2), 5);
    EXPECT_EQ(s.levels->CashReward(10), 6000);
    EXPECT_EQ(s.levels->GoldReward(10), 13);
}

TEST(UserLevelSystem, ALevelUpInAGameOpensThePanelAndCollectingPaysTheRewardOnce) {
    LevelScene s;
    // Balances other than zero show that the reward is added to what the player has: 100 + 2000
    // and 1 + 5.
    s.data->SetCash(100);
    s.data->SetGold(1);
    s.levels->GainExp(120);
    EXPECT_TRUE(s.levels->isLeveledUp);
    EXPECT_TRUE(s.panel->activeSelf());
    // The event is logged with the gain itself, before the panel has finished its animation, and
    // carries the level as text.
    auto sent = AnalyticsLog::Events("engine", "UserLevelUpNew");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["NewLevel"], "2");

    s.WaitForThePanel();
    EXPECT_FLOAT_EQ(s.panel->GetComponent<ui::CanvasGroup>()->alpha(), 1);
    EXPECT_EQ(s.levels->levelUpText->text(), "Level Up!");
    EXPECT_EQ(s.levels->levelUp_LevelText->text(), "2");
    EXPECT_EQ(s.TileText(s.levels->cashReward), "+2000");
    EXPECT_EQ(s.TileText(s.levels->goldReward), "+5");
    EXPECT_FLOAT_EQ(s.levels->collectReward->transform().localScale().x, 1);
    // The flag is set by the gain and cleared again by the time the panel has played through.
    EXPECT_FALSE(s.levels->isLeveledUp);

    std::vector<Currency> updates;
    engine::Object listener;
    // The event is static while the listener and the vector are locals, so the listener has to be
    // removed before the test returns; otherwise a later update would write to a dead vector.
    CurrencyTransaction::OnCurrencyUpdate.Add(listener, [&](int, int, Currency c) { updates.push_back(c); });
    s.levels->CollectRewards(false);
    s.levels->CollectRewards(false);  // a second press while the panel closes
    CurrencyTransaction::OnCurrencyUpdate.Remove(listener);
    EXPECT_EQ(s.data->Cash(), 2100);
    EXPECT_EQ(s.data->Gold(), 6);
    // One update per currency, cash first, although collect was called twice.
    EXPECT_EQ(updates, (std::vector<Currency>{Currency::Money, Currency::Gold}));
    s.world.RunFor(0.6f);
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(UserLevelSystem, ADoubledCollectPaysTwice) {
    LevelScene s;
    s.levels->GainExp(100);
    // Collecting works straight after the gain, without waiting for the animation. The reward for
    // level 2 is 2000 and 5, so doubled it is 4000 and 10.
    s.levels->CollectRewards(true);
    EXPECT_EQ(s.data->Cash(), 4000);
    EXPECT_EQ(s.data->Gold(), 10);
}

TEST(UserLevelSystem, OnlyALevelUpThatCrossesABandNamesTheNewRank) {
    LevelScene s;
    // 17 is the last Senior level, so the gain to 18 crosses into Dravolt. The gain to 19 stays in
    // that band, and the rank text left from the first panel must be emptied.
    s.PutAtLevel(17);
    s.levels->GainExp(s.Next());
    s.WaitForThePanel();
    EXPECT_EQ(s.Level(), 18);
    EXPECT_EQ(s.levels->rankUpText->text(), "New Rank: DRAVOLT");

    s.levels->CollectRewards(false);
    s.levels->GainExp(s.Next());
    s.WaitForThePanel();
    EXPECT_EQ(s.Level(), 19);
    EXPECT_EQ(s.levels->rankUpText->text(), "");
}

TEST(UserLevelSystem, ThePanelListsTheFeaturesOfTheReachedLevelOnly) {
    LevelScene s;
    // The level 3 entry stands first, so picking entries by position would fail here. The names
    // are keys: the panel shows them as display text, "download" as "Download".
    s.levels->unlockedElements = {{"error", "close", 3}, {"download", "close", 2}};
    s.levels->GainExp(100);
    s.WaitForThePanel();
    EXPECT_TRUE(s.levels->unlockedElementsGO->activeSelf());
    EXPECT_EQ(s.levels->unlockedElementsText->text(), "- Download: <color=#38a976>Close</color> \n");
    s.levels->CollectRewards(false);
    // The box is hidden by the collect call itself, not at the end of the closing animation.
    EXPECT_FALSE(s.levels->unlockedElementsGO->activeSelf());

    s.levels->unlockedElements.clear();
    s.levels->GainExp(s.Next());
    s.WaitForThePanel();
    EXPECT_FALSE(s.levels->unlockedElementsGO->activeSelf());
}

TEST(UserLevelSystem, ALevelUpInTheMainMenuOpensNoPanel) {
    LevelScene::Options o;
    o.type = SceneType::MainMenu;
    LevelScene s(o);
    s.levels->GainExp(100);
    EXPECT_EQ(s.Level(), 2);
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(UserLevelSystem, ProgressIsTheShareOfTheRequirementInWholePercent) {
    LevelScene s;
    // 200 * 100 / 260 is 76.9, and the fraction is cut off. A requirement of zero gives 0 and is
    // not divided by.
    s.levels->GainExp(300);  // 200 of 260
    EXPECT_EQ(s.levels->LevelProgress(), 76);
    s.data->ExpData()->SetNextLevelExp(0);
    EXPECT_EQ(s.levels->LevelProgress(), 0);
}

TEST(UserLevelSystem, HasLevelAndTheRankOfTheSavedLevel) {
    LevelScene s;
    s.PutAtLevel(20);
    EXPECT_TRUE(s.levels->HasLevel(20));
    EXPECT_FALSE(s.levels->HasLevel(21));
    // UserRank works from the saved level and the login state, unlike GetUserRank, which takes the
    // level as an argument.
    EXPECT_EQ(s.levels->UserRank(), Rank::Dravolt);
}

TEST(UserLevelSystem, WithoutALoggedInPlayerTheRankIsThatOfLevelOne) {
    {
        LevelScene::Options o;
        o.withSaveSystem = false;
        LevelScene nobody(o);
        EXPECT_EQ(nobody.levels->UserRank(), Rank::Beginner);
        // Without a save system the rank falls back to that of level 1, yet even level 1 does not
        // count as reached.
        EXPECT_FALSE(nobody.levels->HasLevel(1));
    }

    LevelScene::Options out;
    out.loggedIn = false;
    LevelScene loggedOut(out);
    // The record says level 20, which would be Dravolt, but the login state decides first.
    loggedOut.PutAtLevel(20);
    EXPECT_EQ(loggedOut.levels->UserRank(), Rank::Beginner);
}

TEST(UserLevelSystem, RegistersForLoginResetsAndLeavesWithoutTheStartUpScene) {
    {
        // The block ends this scene before the next one is built, so Instance and Find below
        // cannot report this scene's system.
        LevelScene s;
        ASSERT_FALSE(ResetForLoginClassContainer::Classes().empty());
        EXPECT_EQ(ResetForLoginClassContainer::Classes().back().target, s.levels);
    }
    LevelScene::Options o;
    o.initialized = false;
    LevelScene s(o);
    EXPECT_EQ(UserLevelSystem::Instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("UserLevelSystem"), nullptr);
}

TEST(UserLevelSystem, AnEarnedVideoDoublesTheReward) {
    LevelScene s;
    s.levels->GainExp(100);
    s.levels->OnClickDoubleReward();
    s.world.RunFor(1.5f);  // the video, then a second's cover
    EXPECT_EQ(s.data->Cash(), 4000);
    EXPECT_EQ(s.data->Gold(), 10);
    EXPECT_EQ(AnalyticsLog::Events("engine", "DoubleReward_LevelUp").size(), 1u);
    s.levels->CollectRewards(false);  // the panel is already closing
    // A second payment would make this 6000: the doubled collect has already used up the reward.
    EXPECT_EQ(s.data->Cash(), 4000);
}

TEST(UserLevelSystem, AVideoNotEarnedPaysTheSingleRewardWithANotice) {
    LevelScene s;
    // Must be set before the click, which starts the video. An unearned video still pays 2000 and
    // 5 and closes the matter with a notice, but logs no double-reward event.
    engine::Settings::Set("adRewardedVideoEarned", "false");
    s.levels->GainExp(100);
    s.levels->OnClickDoubleReward();
    s.world.RunFor(1.5f);
    EXPECT_EQ(s.data->Cash(), 2000);
    EXPECT_EQ(s.data->Gold(), 5);
    EXPECT_EQ(AnalyticsLog::Events("engine", "DoubleReward_LevelUp").size(), 0u);
    const auto& notices = DialogSystem::Instance()->NotifyList;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front()->Content->text(), "Could not get the reward.");
}

TEST(UserLevelSystem, AGainInTheMainMenuRefreshesTheTopBar) {
    LevelScene::Options o;
    o.type = SceneType::MainMenu;
    LevelScene s(o);
    auto& canvas = s.world.scene().CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    // The bar is built after the scene has started, and the gain below has to find and refresh it
    // with no call from the test.
    auto& panel = DailySystemsWindows::BuildMainMenuTopPanel(canvas);

    s.levels->GainExp(50);
    EXPECT_EQ(panel.levelText->text(), "1");
    // 50 of 100. The text puts the percent sign first, while the bar takes the same share as a
    // fraction from 0 to 1.
    EXPECT_EQ(panel.levelProgressText->text(), "%50");
    EXPECT_FLOAT_EQ(panel.levelProgressBar->fillAmount(), 0.5f);
    EXPECT_EQ(panel.rankText->text(), "BEGINNER");

    s.PutAtLevel(17);
    // Next() is read before the gain, so level 17's 9860 is used up and 1100 remains; 1100 * 100 /
    // 10980 is 10.01, shown as 10.
    s.levels->GainExp(s.Next() + 1100);  // 1100 of the 10980 that level 18 asks
    EXPECT_EQ(panel.levelText->text(), "18");
    EXPECT_EQ(panel.levelProgressText->text(), "%10");
    EXPECT_EQ(panel.rankText->text(), "DRAVOLT");

    SaveSystem::Instance()->loginInfo->ResetLogin();  // logged out: level 1
    // No experience is gained here, so the bar has to be refreshed by hand.
    panel.UpdateLevelUI();
    EXPECT_EQ(panel.levelText->text(), "1");
    EXPECT_EQ(panel.levelProgressText->text(), "%0");
}
