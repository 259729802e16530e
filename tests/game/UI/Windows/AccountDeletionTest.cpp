#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SystemsAndManagers/Dialog.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/SettingsScreen.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "engine/core/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/services/LocalSignInService.h"
#include "engine/ui/Text.h"
#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"
#include "game/UI/Windows/AccountMenuWorld.h"

namespace {

using account_testing::AccountMenuWorld;
using Method = LoginInfo::LoginMethod;
namespace fs = std::filesystem;

constexpr const char* kSignInId = "g-player-0123456789";
constexpr const char* kSettings = "Canvas/Screens/SettingsScreen/Content/";

// A signed-in player with an account record on the web server, back at the main menu with
// progress saved on the device.
struct AccountDeletion : ::testing::Test {
    account_testing::ServerLog log;
    web::testing::TestServer server{log.Options()};
    AccountMenuWorld game{log, server};

    void SetUp() override {
        engine::Settings::Set(engine::services::LocalSignInService::IdSetting, kSignInId);
        engine::Settings::Set(engine::services::LocalSignInService::NameSetting, "Ana Driver");
        game.Start();
        game.Record()->OtherData()->SetPlayedBefore(true);
        game.Record()->SetGold(1234);
        ASSERT_TRUE(game.LogInWith("Canvas/Popups/CloudSyncPopup/Content/Panel/PlayGamesLoginButton"));
        game.Record()->TutorialData()->SetTutorialCompleted(true);
        engine::Prefs::SetInt(Tremjo2Popup::PreferencesKey, 1);
        engine::Prefs::Save();
        game.world.LoadScene(GameScenes::MainMenu);
        game.Settle();
        ASSERT_EQ(server.Record(kSignInId)["Gold"], 1234);
    }
    bool Exists(const char* name) const { return fs::exists(game.world.DataPath() / name); }
    std::string SavedPreferences() const {
        return save_testing::ReadFile(game.world.DataPath() / "prefs.json");
    }
    bool Answer(bool yes) {
        Dialog* question = game.OpenDialog();
        if (!question) return false;
        EXPECT_EQ(question->Title->text(), game.Localized("deleteAccount"));
        EXPECT_EQ(question->Body->text(), game.Localized("deleteAccountQuestion"));
        auto& button = yes ? question->Button1 : question->Button2;
        return button->GetComponent<engine::ui::Button>()->Click();
    }
};

TEST_F(AccountDeletion, LeavesNoSaveNoLoginNoPreferencesAndTheNextStartIsAFirstRun) {
    ASSERT_TRUE(game.Click("Canvas/Screens/MainScreen/Content/SettingsButton"));
    game.Settle();
    // A signed-in player's cloud sync is done: a tick and the server's user id.
    auto& cloudSync = game.world.Find<engine::ui::Button>(std::string(kSettings) + "CloudSyncButton");
    EXPECT_FALSE(cloudSync.interactable());
    EXPECT_EQ(game.world.Find<engine::ui::Text>(std::string(kSettings) + "CloudSyncButton/Text").text(),
              "CLOUD SYNC ✓\nID: " + game.Record()->UserID());
    ASSERT_TRUE(Exists("Data.json"));
    ASSERT_TRUE(Exists("LoginInfo.json"));
    const int uploads = log.Count("SyncPlayerData");

    // "No" keeps everything.
    ASSERT_TRUE(game.Click(std::string(kSettings) + "DeleteAccountButton"));
    ASSERT_TRUE(Answer(false));
    game.Settle();
    EXPECT_EQ(game.OpenDialog(), nullptr);
    EXPECT_TRUE(Exists("Data.json"));
    EXPECT_EQ(game.Method(), Method::PlayGames);

    engine::Ref<SettingsScreen> screen(SettingsScreen::Instance());
    ASSERT_TRUE(game.Click(std::string(kSettings) + "DeleteAccountButton"));
    ASSERT_TRUE(Answer(true));
    EXPECT_FALSE(Exists("Data.json"));
    EXPECT_FALSE(Exists("LoginInfo.json"));
    EXPECT_EQ(engine::Json::parse(SavedPreferences()), engine::Json::object());
    EXPECT_EQ(game.Method(), Method::None);
    EXPECT_FALSE(game.save->logined);

    // The game starts again from its first scene as on a new device.
    ASSERT_TRUE(game.WaitForRestart(screen));
    EXPECT_TRUE(CloudSyncPopup::Instance()->isOpen);
    EXPECT_EQ(game.Record()->Gold(), 0);
    EXPECT_EQ(game.Record()->Username(), "");

    // Neither the periodic upload nor a scene change writes or uploads the emptied record.
    game.world.RunFor(SaveSystem::databaseUpdateRate + 5, 0.25f);
    game.world.LoadScene(GameScenes::MainMenu);
    game.Settle();
    EXPECT_FALSE(Exists("Data.json"));
    EXPECT_FALSE(Exists("LoginInfo.json"));
    EXPECT_EQ(log.Count("SyncPlayerData"), uploads);
    // The account's record on the server is not touched.
    EXPECT_EQ(server.Record(kSignInId)["Gold"], 1234);
    EXPECT_EQ(server.Record(kSignInId)["Username"], "AnaDriver");  // as the menu's top bar cleaned it
}

}  // namespace
