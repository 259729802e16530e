/*
 * Runs promotions end to end: codes typed into the popup, rewards shown and claimed, and private
 * promotions fetched when the menu is entered. The fixture joins a game to a test server, whose
 * log shows which requests were really sent. Its helpers press the buttons a player would, and
 * outcomes are read from notices, open popups and the player record. Tests about the reward itself
 * open the popup directly with a PromoReward, without a promotion on the server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Car/CarDefaultSettingsManager.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/EnterPromotionCodePopup.h"
#include "UI/Windows/PromoRewardedPopup.h"
#include "engine/services/LocalSignInService.h"
#include "game/UI/Windows/AccountMenuWorld.h"

namespace {

using account_testing::AccountMenuWorld;
using web::testing::Reward;

constexpr const char* kSignInId = "g-player-0123456789";
// Presses and typing find their targets by these scene paths, so the paths have to follow the
// menu's hierarchy.
constexpr const char* kPromoCodeButton = "Canvas/MainMenuTopPanel/PromoCodeButton";
constexpr const char* kCodeField = "Canvas/Popups/EnterPromotionCodePopup/Content/Panel/CodeInputField";
constexpr const char* kApplyButton = "Canvas/Popups/EnterPromotionCodePopup/Content/Panel/ApplyButton";
constexpr const char* kClaimButton = "Canvas/Popups/PromoRewardedPopup/Content/Panel/ClaimButton";
constexpr const char* kGuestButton = "Canvas/Popups/CloudSyncPopup/Content/Panel/GuestLoginButton";
constexpr const char* kPlayGamesButton = "Canvas/Popups/CloudSyncPopup/Content/Panel/PlayGamesLoginButton";

struct Promotions : ::testing::Test {
    // The order of these members matters. The server takes its options from the log and the game
    // uses both, and destruction runs in reverse: game, server, log.
    account_testing::ServerLog log;
    web::testing::TestServer server{log.Options()};
    std::unique_ptr<AccountMenuWorld> game;

    void SetUp() override { game = std::make_unique<AccountMenuWorld>(log, server); }

    // The main menu of a player who chose to play as a guest.
    void StartAsGuest() {
        game->Start();
        LogInWith(kGuestButton);
        // The top bar is the player's again at the next visit of the menu.
        ReloadMenu();
    }
    void StartSignedIn() {
        // The identity must be in the settings before the login button is pressed, since the local
        // sign-in service takes it from there.
        engine::Settings::Set(engine::services::LocalSignInService::IdSetting, kSignInId);
        engine::Settings::Set(engine::services::LocalSignInService::NameSetting, "Ana Driver");
        game->Start();
        LogInWith(kPlayGamesButton);
    }
    // A failed ASSERT leaves this helper but not the test that called it. The failure is recorded,
    // and the test carries on.
    void LogInWith(const std::string& button) {
        ASSERT_TRUE(game->LogInWith(button));
        ASSERT_TRUE(game->WalkThroughTheTutorial());
    }
    void ReloadMenu() {
        game->world.LoadScene(GameScenes::MainMenu);
        game->Settle();
    }
    // Types a code into the code popup, opened from the top bar, and applies it.
    void Apply(const std::string& typed) {
        ASSERT_TRUE(game->Click(kPromoCodeButton));
        ASSERT_TRUE(EnterPromotionCodePopup::Instance()->isOpen);
        game->Type(kCodeField, typed);
        ASSERT_TRUE(game->Click(kApplyButton));
        // Settling lets the request and its answer finish, so callers can check the outcome
        // straight away.
        game->Settle();
    }
    // Tiles that are gone or inactive are left out, and the popup's order is kept. A reward of 500
    // Money and 25 Gold reads as 500, 25, and cars follow as 1 each.
    static std::vector<std::string> TileTexts() {
        std::vector<std::string> texts;
        for (const auto& tile : PromoRewardedPopup::Instance()->instantiatedPromoRewardBehaviours)
            if (tile && tile->gameObject().activeInHierarchy())
                texts.push_back(tile->rewardValueText->text());
        return texts;
    }
    std::vector<std::string> TakenPromos() const { return *game->Record()->OtherData()->TakenPromos(); }
};

TEST_F(Promotions, ACodeIsRedeemedOnceWithoutTheBlanksAroundItAndRefusedTheSecondTime) {
    server.database->AddCodePromotion({"SUMMER", Reward(500, 25), std::nullopt, {}});
    StartAsGuest();
    const int cash = game->Record()->Cash();
    const int gold = game->Record()->Gold();
    // The flag is static and may still be set from earlier steps. Clearing it shows that redeeming
    // the code is what sets it.
    SaveSystem::anyUpdateForServer = false;

    Apply("  SUMMER \n");
    EXPECT_FALSE(game->LoadingShown());
    // The server received the bare code, so the blanks and the line break were removed before
    // sending.
    EXPECT_TRUE(log.Contains(" promoID=SUMMER -> 200 ((Successful))"));
    EXPECT_FALSE(EnterPromotionCodePopup::Instance()->isOpen);
    ASSERT_TRUE(PromoRewardedPopup::Instance()->isOpen);
    EXPECT_EQ(TileTexts(), (std::vector<std::string>{"500", "25"}));
    // The code enters the record when the server accepts it, before the reward is claimed.
    EXPECT_EQ(TakenPromos(), std::vector<std::string>{"SUMMER"});
    EXPECT_TRUE(SaveSystem::anyUpdateForServer);
    // Nothing is granted before the claim, and the back button does not leave the reward.
    EXPECT_EQ(game->Record()->Cash(), cash);
    PromoRewardedPopup::Instance()->OnClickBackButton();
    EXPECT_TRUE(PromoRewardedPopup::Instance()->isOpen);

    ASSERT_TRUE(game->Click(kClaimButton));
    game->Settle();
    EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
    EXPECT_EQ(game->Record()->Cash(), cash + 500);
    EXPECT_EQ(game->Record()->Gold(), gold + 25);

    // Each spelling trims to SUMMER and so meets the code already recorded as taken.
    for (const std::string typed : {"SUMMER", " SUMMER", "SUMMER\r\n"}) {
        Apply(typed);
        EXPECT_EQ(game->Notices().back(), game->Localized("youHaveAlreadyTakenThisPromotion")) << typed;
        EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
        EXPECT_TRUE(EnterPromotionCodePopup::Instance()->isOpen);
        // A refusal leaves the code popup open, so it has to be closed before the next round opens
        // it from the top bar.
        EnterPromotionCodePopup::Instance()->OnClickBackButton();
        game->Settle();
    }
    // Still the one request from the first time: the three repeats were refused in the game,
    // without asking the server.
    EXPECT_EQ(log.Count("ApplyPromo"), 1);
    EXPECT_EQ(TakenPromos(), std::vector<std::string>{"SUMMER"});
    EXPECT_EQ(game->Record()->Cash(), cash + 500);
}

TEST_F(Promotions, ACodeTheServerRefusesShowsItsReasonAndIsNotRecorded) {
    // Each code fails for a reason of its own: GONE has zero uses left, LATER is limited to game
    // version 99.0.0, and NOPE is not in the database at all.
    server.database->AddCodePromotion({"GONE", Reward(100, 0), 0, {}});
    server.database->AddCodePromotion({"LATER", Reward(100, 0), std::nullopt, {"99.0.0"}});
    StartAsGuest();
    // Pairs each code with the localization key of the notice it should bring up.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NOPE", "PromoNotFound"},
        {"GONE", "PromoSoldOut"},
        {"LATER", "GameVersionNotSupportingForThisPromo"}};
    for (const auto& [code, key] : cases) {
        Apply(code);
        ASSERT_FALSE(game->Notices().empty()) << code;
        EXPECT_EQ(game->Notices().back(), game->Localized(key)) << code;
        EXPECT_FALSE(game->LoadingShown());
        EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
        EnterPromotionCodePopup::Instance()->OnClickBackButton();
        game->Settle();
    }
    EXPECT_TRUE(TakenPromos().empty());
}

TEST_F(Promotions, ABlankCodeSendsNothing) {
    StartAsGuest();
    Apply(" \n  ");
    // After trimming nothing is left, so the press ends before a request, a notice or the loading
    // screen, and the popup stays open.
    EXPECT_EQ(log.Count("ApplyPromo"), 0);
    EXPECT_TRUE(game->Notices().empty());
    EXPECT_FALSE(game->LoadingShown());
    EXPECT_TRUE(EnterPromotionCodePopup::Instance()->isOpen);
}

// One reward with the tiles it should show and the totals it should leave. The totals count from
// amounts the test sets itself, so the tutorial's spending does not matter.
struct RewardCase {
    int money;
    int gold;
    std::vector<std::string> cars;
    std::vector<std::string> tiles;
    int cashAfter;  // from 100 Money
    int goldAfter;  // from 3 Gold
};
class PromotionReward : public Promotions, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(PromotionReward, ShowsOneTileEachAndGrantsItByItsSignWhenClaimed) {
    StartAsGuest();
    game->Record()->SetCash(100);
    game->Record()->SetGold(3);
    PromoReward reward;
    reward.money = GetParam().money;
    reward.gold = GetParam().gold;
    reward.cars = GetParam().cars;
    // Opening the popup directly allows negative amounts and unknown cars without a promotion on
    // the server.
    PromoRewardedPopup::Instance()->Open(WindowData{reward});
    EXPECT_EQ(TileTexts(), GetParam().tiles);
    ASSERT_TRUE(game->Click(kClaimButton));
    game->Settle();
    EXPECT_EQ(game->Record()->Cash(), GetParam().cashAfter);
    EXPECT_EQ(game->Record()->Gold(), GetParam().goldAfter);
    // The reward is dropped once it has been granted.
    EXPECT_FALSE(PromoRewardedPopup::Instance()->curReward.has_value());
    EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
}

// Amounts are added by their sign and stop at zero: 100 - 300 leaves 0 Money, 3 - 5 leaves 0 Gold,
// and 3 + 10 gives 13. An amount of zero, an empty car id and an unknown car make no tile, so the
// last row shows a single 1, for the Golf.
INSTANTIATE_TEST_SUITE_P(, PromotionReward,
                         ::testing::Values(RewardCase{500, 0, {"NoSuchCar"}, {"500"}, 600, 3},
                                           RewardCase{-300, 10, {}, {"-300", "10"}, 0, 13},
                                           RewardCase{200, -5, {}, {"200", "-5"}, 300, 0},
                                           RewardCase{0, 0, {"", "Golf"}, {"1"}, 100, 3}));

TEST_F(Promotions, ARewardsCarsAreShownAndUnlockedOnceEach) {
    StartAsGuest();
    // Counting, rather than asking whether the car is there, would show a car unlocked twice as 2.
    // Empty entries in the list are skipped.
    auto countOf = [&](const std::string& id) {
        const auto& cars = *game->Record()->Cars();
        return std::count_if(cars.begin(), cars.end(),
                             [&](const auto& car) { return car && car->Id() == id; });
    };
    // Used for the failure message alone: the count after the claim must be 1 whether or not the
    // Golf was owned before.
    const bool ownedGolf = countOf("Golf") > 0;
    PromoReward reward;
    reward.cars = std::vector<std::string>{"Golf", "MercedesA180", "NoSuchCar"};
    PromoRewardedPopup::Instance()->Open(WindowData{reward});
    EXPECT_EQ(TileTexts(), (std::vector<std::string>{"1", "1"}));
    // Each car tile shows that car's icon.
    std::vector<std::string> icons;
    for (const auto& tile : PromoRewardedPopup::Instance()->instantiatedPromoRewardBehaviours)
        if (tile && tile->gameObject().activeInHierarchy() && tile->rewardImage->enabled() &&
            tile->rewardImage->sprite())
            icons.push_back(tile->rewardImage->sprite()->name);
    // NoSuchCar appears in neither list, and claiming it below adds nothing to the record.
    EXPECT_EQ(icons, (std::vector<std::string>{"CarIcons/Golf", "CarIcons/MercedesA180"}));
    ASSERT_TRUE(game->Click(kClaimButton));
    EXPECT_EQ(countOf("Golf"), 1) << (ownedGolf ? "owned before" : "new");
    EXPECT_EQ(countOf("MercedesA180"), 1);
    EXPECT_EQ(countOf("NoSuchCar"), 0);

    // Shown again, the popup makes its tiles afresh.
    reward.cars.reset();
    reward.money = 5;
    PromoRewardedPopup::Instance()->Open(WindowData{reward});
    game->Settle();
    // The two car tiles of the first showing must not linger beside the new one.
    EXPECT_EQ(TileTexts(), std::vector<std::string>{"5"});
}

TEST_F(Promotions, ACarThatCannotBeUnlockedEndsTheClaimWithItsErrorAndTheNextPressCloses) {
    StartAsGuest();
    // Taken by reference, so the erase below changes the list the game itself reads. Without its
    // entry there, unlocking the AudiR8 fails.
    auto& defaults = CarDefaultSettingsManager::Instance()->carDefaultSettings;
    // Not the car the tutorial's walk bought.
    std::erase_if(defaults, [](const CarDefaultSettings& car) { return car.id == "AudiR8"; });
    const int cash = game->Record()->Cash();
    engine::LogCapture errors;
    PromoReward reward;
    reward.money = 50;
    reward.cars = std::vector<std::string>{"AudiR8"};
    PromoRewardedPopup::Instance()->Open(WindowData{reward});
    ASSERT_TRUE(game->Click(kClaimButton));
    game->Settle();
    EXPECT_TRUE(
        errors.Contains(engine::LogLevel::Error,
                        "PromoRewardedPopup.OnClickClaimButton : CarDefaultSettingsManager.Find: AudiR8"));
    // Money is granted before the cars, so the 50 stay although the car failed. The error ends the
    // claim before the popup closes.
    EXPECT_EQ(game->Record()->Cash(), cash + 50);
    EXPECT_TRUE(PromoRewardedPopup::Instance()->isOpen);
    ASSERT_TRUE(game->Click(kClaimButton));
    game->Settle();
    EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
    // The second press closes the popup without paying again: the gain is still 50, not 100.
    EXPECT_EQ(game->Record()->Cash(), cash + 50);
}

TEST_F(Promotions, ASignedInPlayersPrivatePromotionIsAskedForOncePerRun) {
    StartSignedIn();
    const std::string userId = game->Record()->UserID();
    ASSERT_GT(userId.size(), 3u);
    game->Record()->TutorialData()->SetTutorialCompleted(true);
    server.database->AddPrivatePromotion({userId, Reward(0, 40), {}});
    // Two promotions wait for the same player, which shows that one check hands out one of them:
    // the 40, not the 70.
    server.database->AddPrivatePromotion({userId, Reward(0, 70), {}});
    const int gold = game->Record()->Gold();

    ReloadMenu();
    EXPECT_EQ(log.Count("CheckPrivatePromo"), 1);
    ASSERT_TRUE(PromoRewardedPopup::Instance()->isOpen);
    EXPECT_EQ(TileTexts(), std::vector<std::string>{"40"});
    ASSERT_TRUE(game->Click(kClaimButton));
    EXPECT_EQ(game->Record()->Gold(), gold + 40);
    // A private promotion has no typed code, so the list of taken codes stays empty.
    EXPECT_TRUE(TakenPromos().empty());

    ReloadMenu();
    // Entering the menu again sends no second request in this run, so the promotion of 70 is not
    // shown.
    EXPECT_EQ(log.Count("CheckPrivatePromo"), 1);
    EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
}

TEST_F(Promotions, AGuestNeverAsksForAPrivatePromotion) {
    StartAsGuest();
    // A user id and a completed tutorial are both supplied, so being a guest is what keeps the
    // request from being sent.
    game->Record()->SetUserID(std::string("guest-user-id"));
    game->Record()->TutorialData()->SetTutorialCompleted(true);
    ReloadMenu();
    EXPECT_EQ(log.Count("CheckPrivatePromo"), 0);
}

TEST_F(Promotions, NoPrivatePromotionWaitingShowsNothing) {
    StartSignedIn();
    game->Record()->TutorialData()->SetTutorialCompleted(true);
    ReloadMenu();
    // The request did go out, so the closed popup and the missing notice show that an answer
    // without a promotion passes silently.
    EXPECT_EQ(log.Count("CheckPrivatePromo"), 1);
    EXPECT_FALSE(PromoRewardedPopup::Instance()->isOpen);
    EXPECT_TRUE(game->Notices().empty());
}

}  // namespace
