/*
 * Plays the login popup of the main menu against a local test server and checks the outcome in the
 * local record, the saved text, the server's record and the screen. The fixture owns the log and
 * server for a whole test, while the game world can be replaced to act as another device. A
 * signed-in test goes through Install, SignInWith and Start, then clicks a button and waits for a
 * notice, a dialog or a restart. The name tests at the end need no world and call the popup's
 * static function directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "Native/PluginCenter.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/services/LocalSignInService.h"
#include "engine/services/SignInService.h"
#include "game/UI/Windows/AccountMenuWorld.h"
#include "game/WebServer/ScriptedServer.h"

namespace {

using account_testing::AccountMenuWorld;
using Method = LoginInfo::LoginMethod;

// Serves both as the player id the sign-in service answers with and as the key of the server
// record, so a test can find what a login stored.
constexpr const char* kSignInId = "g-player-0123456789";
constexpr const char* kPopup = "Canvas/Popups/CloudSyncPopup/Content/Panel/";
const std::string kGuestButton = std::string(kPopup) + "GuestLoginButton";
const std::string kPlayGamesButton = std::string(kPopup) + "PlayGamesLoginButton";

// Member order matters: the server is built from the log's options, so the log must be declared
// first. The game comes last and is therefore destroyed first, while the server and log it was
// given still exist.
struct CloudSync : ::testing::Test {
    account_testing::ServerLog log;
    web::testing::TestServer server{log.Options()};
    std::unique_ptr<AccountMenuWorld> game;

    // A fresh install: an empty data folder and fresh settings.
    AccountMenuWorld& Install() {
        // The old world is destroyed before the new one is built; with the assignment alone, two
        // worlds would exist at once during construction. The server and log stay, so records
        // uploaded by the previous install can still be fetched.
        game.reset();
        game = std::make_unique<AccountMenuWorld>(log, server);
        return *game;
    }
    // Puts the player id and display name where the local sign-in service reads them. Call it
    // after Install, which starts from fresh settings, and before the click that signs in.
    static void SignInWith(const std::string& id, const std::string& name) {
        engine::Settings::Set(engine::services::LocalSignInService::IdSetting, id);
        engine::Settings::Set(engine::services::LocalSignInService::NameSetting, name);
    }
    // Clicks a login button and lets the login run until the game is back at its main menu.
    bool LogInWith(const std::string& button) { return game->LogInWith(button); }
    // A server record for the sign-in id, as another device would have uploaded it.
    void StoreOnServer(const std::string& id, std::vector<web::Database::Packet> packets) {
        server.database->Sync(id, packets);
    }
    // Builds a record that a login can load, with sections given as JSON text inside strings.
    // ValidRecord("Server Ana", 321) yields Gold "321" beside Cash "40" and UserLevel "3".
    // PlayedBefore is true, so the record counts as one with progress and not as a first run.
    // Tests that need a broken record start from this one and replace a single field.
    static std::vector<web::Database::Packet> ValidRecord(const std::string& name, int gold) {
        return {{"Username", name},
                {"Gold", std::to_string(gold)},
                {"Cash", "40"},
                {"UserLevel", "3"},
                {"TestDriveCars", "[]"},
                {"AppVersionHistory", "[\"0.9\"]"},
                {"Cars", "[]"},
                {"ExpData", "{}"},
                {"SettingsData", "{}"},
                {"TutorialData", "{}"},
                {"LevelSystemData", "{}"},
                {"DailySystemsData", "{}"},
                {"EventSystemData", "{}"},
                {"NetworkData", "{}"},
                {"OtherData", "{\"PlayedBefore\":true}"}};
    }
};

// Follows the guest path from the first popup to the menu, then loads the menu again to show that
// the choice was kept. The zero request counts prove that a guest login neither fetches nor
// uploads a record.
TEST_F(CloudSync, AFirstRunPlayedAsGuestGetsAFreshRecordUnderAGeneratedNameAndTheMenuWithoutThePopup) {
    Install().Start();
    ASSERT_TRUE(CloudSyncPopup::Instance()->isOpen);
    ASSERT_TRUE(LogInWith(kGuestButton));

    EXPECT_EQ(game->Method(), Method::Guest);
    const std::string name = game->Record()->Username();
    std::smatch number;
    // The match is asserted before the capture is read, because std::stoi would throw on an empty
    // group. The captured group points into name, which must outlive it.
    ASSERT_TRUE(std::regex_match(name, number, std::regex("Player([0-9]+)"))) << name;
    EXPECT_GE(std::stoi(number[1]), 1001);
    EXPECT_LE(std::stoi(number[1]), 99999);
    EXPECT_EQ(PluginCenter::Instance()->loginedUser, name);
    EXPECT_EQ(*game->Record()->AppVersionHistory(), std::vector<std::string>{engine::Application::version()});
    EXPECT_FALSE(CloudSyncPopup::Instance()->isOpen);
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_NE(game->SavedRecordText().find("\"Username\":\"" + name + "\""), std::string::npos);
    EXPECT_EQ(log.Count("GetData"), 0);
    EXPECT_EQ(log.Count("SyncPlayerData"), 0);

    // The next start of the game goes straight to the menu.
    game->world.LoadScene(GameScenes::MainMenu);
    game->Settle();
    EXPECT_FALSE(CloudSyncPopup::Instance()->isOpen);
}

// Starts with an empty server, so the login has to create the record from local data. Gold is set
// to 1234 to tell the uploaded value from a default one.
TEST_F(CloudSync, ANewPlayerWhoSignsInGetsAServerRecordMadeFromEveryFieldOfTheLocalOne) {
    Install();
    SignInWith(kSignInId, "Ana Driver");
    game->Start();
    // A local record with progress (a fresh one would get the first-run balances at the login).
    game->Record()->OtherData()->SetPlayedBefore(true);
    game->Record()->SetGold(1234);
    ASSERT_TRUE(LogInWith(kPlayGamesButton));

    EXPECT_EQ(game->Method(), Method::PlayGames);
    EXPECT_EQ(game->save->loginInfo->authID, kSignInId);
    const auto stored = server.Record(kSignInId);
    ASSERT_FALSE(stored.is_null());
    // Presence is checked for each field, but emptiness just for strings, since the server may
    // hold numbers such as Gold, which is compared as 1234 below.
    for (const auto& field : SaveSystemPacketForWeb::Fields::AllFields()) {
        ASSERT_TRUE(stored.contains(field)) << field;
        if (stored[field].is_string()) {
            EXPECT_NE(stored[field], "") << field;
        }
    }
    // The menu's top bar keeps a name to letters, digits and "_" (and saves it so).
    EXPECT_EQ(stored["Username"], "AnaDriver");
    EXPECT_EQ(stored["Gold"], 1234);
    // The server user id was asked for and kept.
    EXPECT_FALSE(game->Record()->UserID().empty());
    EXPECT_EQ(game->Record()->UserID(), stored["UserID"]);
    EXPECT_EQ(game->Record()->Username(), "AnaDriver");
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_FALSE(CloudSyncPopup::Instance()->isOpen);
    EXPECT_NE(game->SavedRecordText().find("\"Gold\":1234"), std::string::npos);
}

// Diverts one full upload to a second server, restores the real address and then logs in. A login
// that sent just the changes since that earlier upload would leave the real server with a partial
// record, which the loop over the fields would reveal.
TEST_F(CloudSync, MakingAnAccountsServerRecordSendsEveryFieldEvenAfterAnEarlierUploadUnderTheAccount) {
    Install();
    SignInWith(kSignInId, "Ana Driver");
    game->Start();
    // Earlier in this run the record went, under this account, to a server that has since lost it.
    testing_web::ScriptedServer lost;
    auto* web = WebServerCommunication::Instance();
    const std::string realServer = web->WebServerURL;
    web->WebServerURL = lost.BaseUrl();
    SaveSystem::SyncWithDatabase({}, true, kSignInId);
    game->Settle();
    // Confirms that the upload really went to the other server; otherwise the login below would be
    // an ordinary first upload and prove nothing about this case.
    ASSERT_EQ(lost.Requests().size(), 1u);
    // The address must be back before the login, or the record would go to the scripted server and
    // the lookup by sign-in id would find nothing.
    web->WebServerURL = realServer;

    ASSERT_TRUE(LogInWith(kPlayGamesButton));
    const auto stored = server.Record(kSignInId);
    ASSERT_FALSE(stored.is_null());
    for (const auto& field : SaveSystemPacketForWeb::Fields::AllFields()) {
        if (stored[field].is_string()) {
            EXPECT_NE(stored[field], "") << field;
        }
    }
}

// Uses two installs against one server. The first login uploads gold 777, level 5 and one car; the
// second install starts empty and must get these back through the same player id.
TEST_F(CloudSync, AReturningPlayerOnAFreshInstallPlaysOnWithTheServersRecord) {
    Install();
    SignInWith(kSignInId, "Ana Driver");
    game->Start();
    game->Record()->OtherData()->SetPlayedBefore(true);
    game->Record()->SetGold(777);
    game->Record()->SetUserLevel(5);
    auto car = std::make_shared<SaveSystemDataArchitecture::Car>();
    car->SetId(std::string("Golf"));
    game->Record()->Cars()->push_back(car);
    ASSERT_TRUE(LogInWith(kPlayGamesButton));

    Install();
    // The display name differs this time, so the name check below can tell the server's stored
    // name from one taken anew from the sign-in.
    SignInWith(kSignInId, "A Brand New Display Name");
    game->Start();
    ASSERT_TRUE(CloudSyncPopup::Instance()->isOpen);
    // Zero gold before the login shows that the 777 seen afterwards came from the server and not
    // from data left by the first install.
    EXPECT_EQ(game->Record()->Gold(), 0);
    ASSERT_TRUE(LogInWith(kPlayGamesButton));

    EXPECT_EQ(game->Method(), Method::PlayGames);
    EXPECT_EQ(game->save->loginInfo->authID, kSignInId);
    EXPECT_EQ(game->Record()->Gold(), 777);
    EXPECT_EQ(game->Record()->UserLevel(), 5);
    // The server's name, cleaned by the menu's top bar to letters, digits and "_".
    EXPECT_EQ(game->Record()->Username(), "AnaDriver");
    ASSERT_EQ(game->Record()->Cars()->size(), 1u);
    EXPECT_EQ(game->Record()->Cars()->front()->Id(), "Golf");
    EXPECT_EQ(game->Record()->AppVersionHistory()->back(), engine::Application::version());
    EXPECT_NE(game->SavedRecordText().find("\"Gold\":777"), std::string::npos);
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_FALSE(CloudSyncPopup::Instance()->isOpen);
    EXPECT_EQ(server.Record(kSignInId)["Gold"], 777);
}

// The failure must leave the player where they were: login method None, the popup still open, the
// loading indicator gone and no request for a record.
TEST_F(CloudSync, AFailedSignInTellsThePlayerAndRecordsNothing) {
    Install().Start();  // no player id for the game services to answer with
    ASSERT_TRUE(game->Click(kPlayGamesButton));
    game->Settle();
    EXPECT_EQ(game->Notices(), std::vector<std::string>{game->Localized("thereWasEnErrorWhileLoggingIn")});
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_EQ(game->Method(), Method::None);
    EXPECT_TRUE(CloudSyncPopup::Instance()->isOpen);
    EXPECT_EQ(log.Count("GetData"), 0);
}

// The platform answers after 3 seconds. At 2.5 seconds the login must still be waiting, with the
// indicator shown, the popup alive and the server not yet asked.
TEST_F(CloudSync, ASlowSignInKeepsTheLoadingIndicatorUpUntilThePlatformAnswers) {
    Install();
    SignInWith(kSignInId, "Ana Driver");
    engine::Settings::Set(engine::services::LocalSignInService::DelaySetting, "3");
    game->Start();
    // The reference is taken before the click because a finished login reloads the menu. It then
    // stops being valid, whereas a later Instance() call would have to find the new popup.
    engine::Ref<CloudSyncPopup> popup(CloudSyncPopup::Instance());
    ASSERT_TRUE(game->Click(kPlayGamesButton));
    game->world.RunFor(2.5f);
    EXPECT_TRUE(game->LoadingShown());
    EXPECT_TRUE(popup);
    EXPECT_EQ(log.Count("GetData"), 0);
    ASSERT_TRUE(game->WaitForRestart(popup));
    EXPECT_EQ(game->Method(), Method::PlayGames);
    EXPECT_FALSE(game->LoadingShown());
}

// A second server is stopped, so its address is well formed but nothing answers there. The sign-in
// itself has valid data, which places the failure at the request to the server.
TEST_F(CloudSync, WithTheServerDownTheSignInShowsTheConnectionErrorAndRecordsNothing) {
    web::testing::TestServer down;
    down.server->Stop();
    Install();
    // Set after Install and before Start, so that the fresh settings do not replace it and the
    // game starts with the dead address.
    engine::Settings::Set("webServerBaseUrl", down.server->BaseUrl());
    SignInWith(kSignInId, "Ana Driver");
    game->Start();
    game->Record()->SetGold(55);
    ASSERT_TRUE(game->Click(kPlayGamesButton));
    // The notice arrives only once the request has failed, so the test waits for it instead of
    // running a fixed time.
    ASSERT_TRUE(game->SettleUntil([&] { return !game->Notices().empty(); }));
    EXPECT_EQ(game->Notices(), std::vector<std::string>{game->Localized("connectionError")});
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_EQ(game->Method(), Method::None);
    EXPECT_EQ(game->Record()->Gold(), 55);
    EXPECT_TRUE(CloudSyncPopup::Instance()->isOpen);
}

TEST_F(CloudSync, WithoutANetworkTheGameServicesAreNotEvenAsked) {
    Install();
    SignInWith(kSignInId, "Ana Driver");
    engine::Settings::Set("networkReachable", "false");
    game->Start();
    ASSERT_TRUE(game->Click(kPlayGamesButton));
    // Checked straight after the click, before the world runs on: the indicator must not appear
    // even briefly when there is no network.
    EXPECT_FALSE(game->LoadingShown());
    game->Settle();
    EXPECT_EQ(game->Notices(), std::vector<std::string>{game->Localized("connectionError")});
    // The cast gives access to the local service's list of requests. An empty list proves that the
    // network check comes before the sign-in, which the error notice alone would not show.
    auto local = std::dynamic_pointer_cast<engine::services::LocalSignInService>(
        engine::services::SignInService::Agent());
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->Requests().empty());
    EXPECT_EQ(game->Method(), Method::None);
}

// A stored record whose lists or sections do not read: one of the wrong shape, one that is no JSON.
class UnreadableServerRecord : public CloudSync,
                               public ::testing::WithParamInterface<web::Database::Packet> {};

// Swaps one field of a valid record for the parameter's text and tries to log in. The local gold
// of 999 and the server's 50 differ on purpose, so that an overwrite in either direction would be
// seen.
TEST_P(UnreadableServerRecord, LeavesThePlayerLoggedOutAndTheAccountsRecordUntouched) {
    auto stored = ValidRecord("Ana Driver", 50);
    for (auto& packet : stored)
        if (packet.field == GetParam().field) packet.value = GetParam().value;
    StoreOnServer(kSignInId, stored);
    Install();
    SignInWith(kSignInId, "Ana Driver");
    game->Start();
    game->Record()->SetGold(999);
    ASSERT_TRUE(game->Click(kPlayGamesButton));
    ASSERT_TRUE(game->SettleUntil([&] { return !game->Notices().empty(); }));
    EXPECT_EQ(game->Notices(), std::vector<std::string>{game->Localized("unknownError")});
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_EQ(game->Method(), Method::None);
    EXPECT_EQ(game->Record()->Gold(), 999);
    EXPECT_TRUE(CloudSyncPopup::Instance()->isOpen);

    // Neither the periodic upload nor a scene change sends the local record over the account's.
    game->world.RunFor(SaveSystem::databaseUpdateRate + 5, 0.25f);
    game->world.LoadScene(GameScenes::MainMenu);
    game->Settle();
    EXPECT_EQ(log.Count("SyncPlayerData"), 0);
    EXPECT_EQ(server.Record(kSignInId)["Gold"], 50);
    // The unreadable text itself must also survive unchanged, not just the readable gold beside
    // it.
    EXPECT_EQ(server.Record(kSignInId)[GetParam().field], GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(, UnreadableServerRecord,
                         ::testing::Values(web::Database::Packet{"ExpData", "[1,2]"},
                                           web::Database::Packet{"Cars", "[{\"CarID\": oops"}));

// Answers the same question twice. With "no" the guest login and gold 999 stay; with "yes" the
// game restarts with the server's 321. The account is set up after the guest login, so the first
// start is a plain guest start.
TEST_F(CloudSync, OpenedFromTheSettingsAStoredRecordReplacesTheLocalOneOnlyWhenThePlayerSaysYes) {
    StoreOnServer(kSignInId, ValidRecord("Server Ana", 321));
    Install().Start();
    ASSERT_TRUE(LogInWith(kGuestButton));
    ASSERT_TRUE(game->WalkThroughTheTutorial());
    game->Record()->SetGold(999);
    SignInWith(kSignInId, "Ana Driver");

    // The true in WindowData opens the popup as the settings do. In this mode a stored record
    // leads to a question, whereas the first-run login of a returning player takes the record
    // without asking.
    CloudSyncPopup::Instance()->Open(WindowData{true});
    ASSERT_TRUE(game->Click(kPlayGamesButton));
    ASSERT_TRUE(game->SettleUntil([&] { return game->OpenDialog() != nullptr; }));
    Dialog* question = game->OpenDialog();
    EXPECT_EQ(question->Title->text(), game->Localized("warning"));
    EXPECT_EQ(question->Body->text(), game->Localized("aProfileFoundWithThisName"));
    EXPECT_FALSE(game->LoadingShown());
    ASSERT_TRUE(question->Button2->GetComponent<engine::ui::Button>()->Click());  // "no"
    game->Settle();
    EXPECT_EQ(game->OpenDialog(), nullptr);
    EXPECT_EQ(game->Method(), Method::Guest);
    EXPECT_EQ(game->Record()->Gold(), 999);

    ASSERT_TRUE(game->Click(kPlayGamesButton));
    ASSERT_TRUE(game->SettleUntil([&] { return game->OpenDialog() != nullptr; }));
    engine::Ref<CloudSyncPopup> popup(CloudSyncPopup::Instance());
    ASSERT_TRUE(game->OpenDialog()->Button1->GetComponent<engine::ui::Button>()->Click());  // "yes"
    ASSERT_TRUE(game->WaitForRestart(popup));
    EXPECT_EQ(game->Method(), Method::PlayGames);
    EXPECT_EQ(game->Record()->Gold(), 321);
    EXPECT_EQ(game->Record()->Username(), "ServerAna");  // cleaned by the menu's top bar
    EXPECT_FALSE(game->LoadingShown());
}

// In this mode the guest button must not start a new guest login, which could generate another
// name. Hence the name and login method are compared with those before the click.
TEST_F(CloudSync, TheGuestButtonOfThePopupOpenedFromTheSettingsOnlyClosesIt) {
    Install().Start();
    ASSERT_TRUE(LogInWith(kGuestButton));
    ASSERT_TRUE(game->WalkThroughTheTutorial());
    const std::string name = game->Record()->Username();
    // The bar is switched off by hand first; otherwise it could already be interactable and the
    // check after closing would show nothing.
    MainMenuTopPanel::Instance()->SetInteractable(false);
    engine::Ref<CloudSyncPopup> popup(CloudSyncPopup::Instance());
    popup->Open(WindowData{true});
    ASSERT_TRUE(game->Click(kGuestButton));
    game->Settle();
    EXPECT_TRUE(popup);  // no reload
    EXPECT_FALSE(popup->isOpen);
    // Closed with the tutorial done, the popup gives the top bar back.
    EXPECT_TRUE(MainMenuTopPanel::Instance()->Interactable());
    EXPECT_FALSE(popup->clickedCloudSyncButtonFromSettings);
    EXPECT_EQ(game->Record()->Username(), name);
    EXPECT_EQ(game->Method(), Method::Guest);
}

// Joins the text to itself the given number of times; zero or less gives an empty string. It keeps
// the combining accent cases below readable.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

struct NameCase {
    std::string displayName;
    std::string expected;  // empty: a generated name
};
class UsableUserName : public ::testing::TestWithParam<NameCase> {};

// Generated names are random, so they are matched by pattern, with four or five digits after
// "Player". Other results are compared exactly.
TEST_P(UsableUserName, KeepsFourToSixteenCharactersCutsLongerNamesBetweenCharactersAndReplacesShortOnes) {
    const std::string name = CloudSyncPopup::UsableUserName(GetParam().displayName);
    if (GetParam().expected.empty()) {
        EXPECT_TRUE(std::regex_match(name, std::regex("Player[0-9]{4,5}"))) << name;
    } else {
        EXPECT_EQ(name, GetParam().expected);
    }
}

// The limits are tested on both sides: "Ana" with 3 characters is replaced and "Anna" with 4 is
// kept, while 16 characters pass whole and 20 are cut to "TwentyCharacterN". Length means visible
// characters, not bytes: three characters of four bytes make 12 bytes but still count as 3, so
// that name is replaced too. In the repeated accent case, 20 pairs become 16 pairs.
INSTANTIATE_TEST_SUITE_P(
    , UsableUserName,
    ::testing::Values(NameCase{"", ""}, NameCase{"Ana", ""}, NameCase{"Anna", "Anna"},
                      NameCase{"Sixteen_Letters!", "Sixteen_Letters!"},
                      NameCase{"TwentyCharacterName!", "TwentyCharacterN"},
                      // Two bytes a letter: cut after the sixteenth letter, not the sixteenth byte.
                      NameCase{"ÇağlarŞükrüÖzgürİçli",
                               "ÇağlarŞükrüÖzgü"
                               "r"},
                      // A letter with a combining accent counts once and is never split.
                      NameCase{"Ame\u0301lie Ame\u0301lie Ame\u0301lie", "Ame\u0301lie Ame\u0301lie Am"},
                      NameCase{Repeat("e\u0301", 20), Repeat("e\u0301", 16)},
                      NameCase{"\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97", ""},
                      // Bytes that are no UTF-8 never reach the save.
                      NameCase{"Bad\xFF"
                               "Name",
                               "Bad\xEF\xBF\xBDName"}));

}  // namespace
