/*
 * Checks when the main menu asks the server for a user id, by counting the GetUserID requests in
 * the test server's log. The tests start the game, log in through the cloud sync popup and reload
 * the menu, because the reload is what makes a signed-in player without an id ask for one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainMenu/MainMenuManager.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "engine/services/LocalSignInService.h"
#include "game/UI/Windows/AccountMenuWorld.h"

namespace {
using account_testing::AccountMenuWorld;

struct UserIdFromServer : ::testing::Test {
    // The order of these members matters: the server is built from the log and the game from both,
    // and they are destroyed in reverse.
    account_testing::ServerLog log;
    web::testing::TestServer server{log.Options()};
    AccountMenuWorld game{log, server};

    void LogInWith(const std::string& button) {
        ASSERT_TRUE(game.LogInWith("Canvas/Popups/CloudSyncPopup/Content/Panel/" + button));
    }
    void ReloadMenu() {
        game.world.LoadScene(GameScenes::MainMenu);
        game.Settle();
    }
};
}  // namespace

TEST_F(UserIdFromServer, ASignedInPlayerWithoutOneGetsItAtTheNextMainMenu) {
    engine::Settings::Set(engine::services::LocalSignInService::IdSetting, "g-player-0123456789");
    engine::Settings::Set(engine::services::LocalSignInService::NameSetting, "Ana Driver");
    game.Start();
    LogInWith("PlayGamesLoginButton");
    const std::string userId = game.Record()->UserID();
    ASSERT_FALSE(userId.empty());
    // The login may already have asked, so later counts are compared with this one.
    const int asked = log.Count("GetUserID");

    // A user id of three characters or fewer counts as none.
    game.Record()->SetUserID(std::string("abc"));
    ReloadMenu();
    EXPECT_EQ(log.Count("GetUserID"), asked + 1);
    EXPECT_EQ(game.Record()->UserID(), userId);
    EXPECT_NE(game.SavedRecordText().find(userId), std::string::npos);

    // One that is there is not asked for again.
    ReloadMenu();
    EXPECT_EQ(log.Count("GetUserID"), asked + 1);
}

TEST_F(UserIdFromServer, AGuestNeverAsks) {
    game.Start();
    LogInWith("GuestLoginButton");
    ReloadMenu();
    // Even a direct call sends no request for a guest.
    MainMenuManager::Instance()->GetUserIDFromServer();
    game.Settle();
    EXPECT_EQ(log.Count("GetUserID"), 0);
    EXPECT_TRUE(game.Record()->UserID().empty());
}
