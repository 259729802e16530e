/*
 * Checks how the client's records are read from reply text, with no server involved: error names,
 * promotion rewards and player data. Text of the wrong shape reads as no record at all, never as a
 * half-filled one, while missing keys fall back to zero or to an absent value and unknown keys are
 * ignored. Turning an error into text for the player also needs a world with a LanguageManager in
 * it.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/LanguageManager.h"
#include "WebServer/PlayerDataForWeb.h"
#include "WebServer/PromoReward.h"
#include "WebServer/WebServerError.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(WebServerErrorText, ANameGivesItsValueExactlyAndAnythingElseUnknown) {
    struct Case {
        const char* name;
        ErrorType type;
    };
    // Matching is exact: a lower-case name or one with a blank at its end already counts as
    // Unknown.
    for (const auto& c : std::vector<Case>{
             {"PlayerNotFound", ErrorType::PlayerNotFound},
             {"PromoNotFound", ErrorType::PromoNotFound},
             {"PromoSoldOut", ErrorType::PromoSoldOut},
             {"GameVersionNotSupportingForThisPromo", ErrorType::GameVersionNotSupportingForThisPromo},
             {"PromoNotFoundForPlayer", ErrorType::PromoNotFoundForPlayer},
             {"NonConnection", ErrorType::NonConnection},
             {"playernotfound", ErrorType::Unknown},
             {"PlayerNotFound ", ErrorType::Unknown},
             {"", ErrorType::Unknown},
             {"Banned", ErrorType::Unknown}})
        EXPECT_EQ(WebServerError::Create(c.name).Error(), c.type) << c.name;
    // Pins the numbers behind two names, so that an entry added before them does not shift them
    // unnoticed.
    EXPECT_EQ(static_cast<int>(ErrorType::PromoNotFound), 7);
    EXPECT_EQ(static_cast<int>(ErrorType::PromoNotFoundForPlayer), 10);
}

TEST(WebServerErrorText, TheTextIsTheValuesKeyInThePlayersLanguage) {
    engine::testing::TestWorld world;
    struct Case {
        ErrorType type;
        const char* text;
    };
    // The last row expects the name of the value itself, where the others expect a sentence.
    const std::vector<Case> cases{
        {ErrorType::Unknown, "An unknown error occurred."},
        {ErrorType::NonConnection, "Connection Error"},
        {ErrorType::PlayerNotFound, "Player not found."},
        {ErrorType::PromoNotFound, "Promo code not found."},
        {ErrorType::PromoSoldOut, "This promo code has run out."},
        {ErrorType::GameVersionNotSupportingForThisPromo,
         "Your game version does not support this promo code. Please update the game."},
        {ErrorType::PromoNotFoundForPlayer, "PromoNotFoundForPlayer"}};
    // Must run before the LanguageManager is added, since it checks the text given without one.
    EXPECT_EQ(WebServerError::Create(ErrorType::Unknown).ToString(), "NAN") << "no language manager yet";
    world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    for (const auto& c : cases) EXPECT_EQ(WebServerError::Create(c.type).ToString(), c.text);
    EXPECT_EQ(WebServerError::Create(ErrorType::PromoNotFoundForPlayer).ToString(), "PromoNotFoundForPlayer");
}

TEST(WebServerErrorText, AnErrorWithoutAValueShowsAsUnknownAndKeepsIt) {
    engine::testing::TestWorld world;
    WebServerError error;
    // Has to come before ToString, which gives the empty error the value Unknown; after that Error
    // no longer throws.
    EXPECT_THROW(error.Error(), std::logic_error);
    world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    EXPECT_EQ(error.ToString(), "An unknown error occurred.");
    EXPECT_EQ(error.Error(), ErrorType::Unknown);
}

TEST(PromoRewardRecord, ReadsTheAmountsAndTheCarsOfAReply) {
    auto money = PromoReward::Read(R"({"Money":500,"Gold":0})");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->money, 500);
    EXPECT_EQ(money->gold, 0);
    // No Cars key leaves the list absent, while an empty list, as in the third reply, is present
    // and empty.
    EXPECT_FALSE(money->cars.has_value());

    auto cars = PromoReward::Read(R"({"Money":0,"Gold":25,"Cars":["Golf","Megane"],"Note":"x"})");
    ASSERT_TRUE(cars);
    EXPECT_EQ(cars->gold, 25);
    EXPECT_EQ(*cars->cars, (std::vector<std::string>{"Golf", "Megane"}));

    auto taken = PromoReward::Read(R"({"Money":-300,"Gold":10,"Cars":[]})");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->money, -300);
    EXPECT_TRUE(taken->cars->empty());

    // An empty object is a valid reward that gives nothing, not a failed read.
    auto blank = PromoReward::Read("{}");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->money, 0);
    EXPECT_FALSE(blank->cars.has_value());
}

TEST(PromoRewardRecord, AnythingButARewardObjectReadsAsNone) {
    // 3000000000 does not fit a 32-bit int, whose largest value is 2147483647, and 1.5 is not
    // whole. Cars must be a list, and each entry a text.
    for (const char* text : {"", "[]", "500", "{", R"({"Money":"lots"})", R"({"Money":3000000000})",
                             R"({"Gold":1.5})", R"({"Cars":"Golf"})", R"({"Cars":[1]})"})
        EXPECT_FALSE(PromoReward::Read(text).has_value()) << text;
}

TEST(PlayerRecordFromTheServer, MissingKeysLeaveTextsAbsentAndNumbersAtZero) {
    auto record = PlayerDataForWeb::Read(
        R"({"UserID":"u-7","AuthID":"g-1","Username":"Ana","Gold":-20,"Cars":"[]","ExpData":"","Extra":true})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->UserID, "u-7");
    EXPECT_EQ(record->AuthID, "g-1");
    EXPECT_EQ(record->Number("Gold"), -20);
    EXPECT_EQ(record->Number("Cash"), 0);
    EXPECT_EQ(record->Text("Cars"), "[]");
    // An empty text that was sent stays apart from a key that was not, which reads as absent.
    EXPECT_EQ(record->Text("ExpData"), "");
    EXPECT_FALSE(record->Text("SettingsData").has_value());
    EXPECT_FALSE(record->Text("TestDriveCars").has_value());

    // Types are not converted: Gold as the text 5 is refused. Cars is a text holding JSON here, so
    // a real list is refused too, unlike in a reward. 1e12 is beyond a 32-bit int.
    for (const char* text : {"", "null", "[]", R"({"Gold":"5"})", R"({"Cars":[]})", R"({"UserLevel":1e12})"})
        EXPECT_FALSE(PlayerDataForWeb::Read(text).has_value()) << text;
}

}  // namespace
