/*
 * Plays the first two runs of a new player's game against one test server. The first run signs in,
 * walks through the tutorial and quits; its two save files are then carried into a fresh world,
 * where the promotion and the daily rewards must open. The server and its log outlive both runs,
 * so request counts add up across them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/PromoRewardedPopup.h"
#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LocalSignInService.h"
#include "game/UI/Windows/AccountMenuWorld.h"

namespace {

namespace fs = std::filesystem;
using account_testing::AccountMenuWorld;
using engine::services::AnalyticsLog;

constexpr const char* kPlayGamesButton = "Canvas/Popups/CloudSyncPopup/Content/Panel/PlayGamesLoginButton";
constexpr const char* kDailyRewardsButton = "Canvas/MainMenuTopPanel/DailyRewardsButton";
constexpr const char* kClaimButton = "Canvas/Popups/PromoRewardedPopup/Content/Panel/ClaimButton";

// The player's two files, carried from one run of the game to the next.
struct SavedGame {
    std::string data, login;
    // Both files must exist, since the result of each read is dereferenced without a test.
    void Keep(const fs::path& folder) {
        data = *engine::Files::ReadAll(folder / "Data.json");
        login = *engine::Files::ReadAll(folder / "LoginInfo.json");
    }
    // Has to run before the new world starts, so that the game finds the files when it loads.
    void Restore(const fs::path& folder) const {
        engine::Files::WriteAllAtomic(folder / "Data.json", data);
        engine::Files::WriteAllAtomic(folder / "LoginInfo.json", login);
    }
};

// The platform's sign-in answers with this player.
void SignIn() {
    // Each run calls this after making its world and before Start, with the same id, so both runs
    // belong to one player.
    engine::Settings::Set(engine::services::LocalSignInService::IdSetting, "g-player-0123456789");
    engine::Settings::Set(engine::services::LocalSignInService::NameSetting, "Ana Driver");
}

}  // namespace

TEST(FirstVisit, TheFirstRunCompletesTheTutorialAndTheNextAsksForPrivatePromotionsAndOpensTheDailyRewards) {
    account_testing::ServerLog log;
    web::testing::TestServer server{log.Options()};
    // These two are declared outside the block because the first world is gone before the second
    // one is made.
    SavedGame saved;
    std::string userId;
    {
        AccountMenuWorld first(log, server);
        SignIn();
        first.Start();
        ASSERT_TRUE(first.LogInWith(kPlayGamesButton));

        // The menu is held back while the instructor walks the new player through it.
        ASSERT_NE(MainMenuTutorialManager::Instance(), nullptr) << "the main menu has no tutorial";
        ASSERT_TRUE(MainMenuTutorialManager::Instance()->isTutorialActive);
        EXPECT_FALSE(MainMenuTopPanel::Instance()->Interactable());
        // The click is refused while the tutorial holds the bar; the same button is accepted in
        // the second run.
        EXPECT_FALSE(first.Click(kDailyRewardsButton));
        ASSERT_TRUE(first.WalkThroughTheTutorial());
        EXPECT_EQ(AnalyticsLog::Events("engine", "MainTutorial_Started").size(), 1u);
        EXPECT_EQ(AnalyticsLog::Events("engine", "MainTutorial_Completed").size(), 1u);
        // The bar is the player's again at the next visit of the menu.
        EXPECT_FALSE(MainMenuTopPanel::Instance()->Interactable());
        // Private promotions wait for a completed tutorial.
        EXPECT_EQ(log.Count("CheckPrivatePromo"), 0);
        userId = first.Record()->UserID();
        ASSERT_GT(userId.size(), 3u);

        first.world.RunFor(1.0f);
        // The files are copied only after the quit, so they hold whatever the game writes on its
        // way out.
        engine::Application::RaiseQuit();
        saved.Keep(first.world.DataPath());
    }

    // The promotion is addressed to the user id from the first run, so it is found only if the
    // second run signs in as the same player.
    server.database->AddPrivatePromotion({userId, web::testing::Reward(0, 40), {}});
    AccountMenuWorld next(log, server);
    SignIn();
    saved.Restore(next.world.DataPath());
    next.Start();
    ASSERT_TRUE(next.SettleUntil([] { return DailyRewardsScreen::Instance()->internetActive; }, 300));
    EXPECT_TRUE(next.Record()->TutorialData()->TutorialCompleted());
    EXPECT_FALSE(MainMenuTutorialManager::Instance()->isTutorialActive);
    // The first run counted 0 in this same log, so the one request belongs to this run.
    EXPECT_EQ(log.Count("CheckPrivatePromo"), 1);
    ASSERT_TRUE(PromoRewardedPopup::Instance()->isOpen);
    // The promotion popup is claimed and left to settle before the button behind it is clicked.
    ASSERT_TRUE(next.Click(kClaimButton));
    next.Settle();

    ASSERT_TRUE(next.Click(kDailyRewardsButton));
    next.world.RunFor(1.0f);
    EXPECT_TRUE(DailyRewardsScreen::Instance()->isOpen);
}
