/*
 * Pins the default numbers of RemoteData and the two forms it is written in: the flat map of keys
 * that GetValues() makes for the service, and the JSON of the cache. The fetch tests work in a
 * round: GetValues() gives the complete map, a test changes some entries, AsFetched() wraps them
 * and OnFetchData() lays them over the data. A fetch and a cache follow different rules for rows
 * that are missing, new or unreadable. The default tables are compared by position, since their
 * order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SystemsAndManagers/RemoteData.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

namespace {
using Json = engine::Json;
using AchieveType = RemoteData::UnlockFeatureData::AchieveType;
using RewardType = RemoteData::DailyRewardDay::RewardType;

// Short forms for the tables below: M(3000) is 3000 in money, G(20) is 20 in gold.
Cost M(int price) {
    return Cost(price, Currency::Money);
}
Cost G(int price) {
    return Cost(price, Currency::Gold);
}

// The fetched map a service would hand over: every value as the text the service keeps.
engine::services::RemoteConfigValues AsFetched(const Json& values) {
    // Tests start from the complete map of GetValues() and change single entries, because a key
    // that is absent makes a record table keep its old rows.
    engine::services::RemoteConfigValues out;
    for (auto& [key, value] : values.items())
        out[key] = engine::services::RemoteConfigValue::FromJson(
            value, engine::services::RemoteConfigValue::Source::Remote);
    return out;
}

// Gives the keys in the table's own order, so a comparison with a list checks the order as well as
// the content.
template <typename Table>
std::vector<std::string> KeysOf(const Table& table) {
    std::vector<std::string> keys;
    for (auto& entry : table) keys.push_back(entry.first);
    return keys;
}
// The defaults are read from the game's content, which a runtime serves.
class WithContent : public ::testing::Test {
    // A member of the fixture exists before the test body runs, so content is served by the time a
    // test makes its first RemoteData. The aliases below give each group of tests its own suite
    // name on this one class.
    engine::testing::TestWorld world;
};
using RemoteDataCache = WithContent;
using RemoteDataDefaults = WithContent;
using RemoteDataFetch = WithContent;
using RemoteDataRecords = WithContent;
using RemoteDataRows = WithContent;
using RemoteDataValues = WithContent;
}  // namespace

TEST_F(RemoteDataDefaults, SwitchesBalancesAndAdvertisingPace) {
    RemoteData data;
    EXPECT_FALSE(data.RamadanEventActive());
    EXPECT_FALSE(data.EasterEventActive());
    EXPECT_TRUE(data.ShowBannerInFreeMode());
    EXPECT_FALSE(data.ShowInterstitialWhenFirstActionHappened());
    EXPECT_TRUE(data.CanShowInterstitialEveryXSeconds());
    EXPECT_EQ(data.ShowInterstitialEveryXSeconds(), 120.0f);
    EXPECT_TRUE(data.CanShowInterstitialEveryCompletingXParkingLevels());
    EXPECT_EQ(data.ShowInterstitialEveryCompletingXParkingLevels(), 3);
    EXPECT_TRUE(data.CanShowInterstitialEveryCompletingXDriftLevels());
    EXPECT_EQ(data.ShowInterstitialEveryCompletingXDriftLevels(), 2);
    EXPECT_EQ(data.InitialMoney(), 22000);
    EXPECT_EQ(data.InitialGold(), 10);
    EXPECT_EQ(data.ChangeNamePrice(), G(20));
    // The time is kept twice, behind the accessor and in the public member, and both have to start
    // at 240.
    EXPECT_EQ(data.MultiplayerAdsTime(), 240.0f);
    EXPECT_EQ(data.multiplayerAdsTime, 240.0f);
}

TEST_F(RemoteDataDefaults, CarPricesInCatalogueOrder) {
    // Listed as pairs because the order counts. It ignores case: f360 stands between Escalade and
    // Gle, where a sort by character code would put it behind XC90. The service map takes over
    // this order, with AE86_Hachiroku at index 12 and the last car at 61.
    const std::vector<std::pair<std::string, Cost>> expected = {
        {"AE86_Hachiroku", G(100)},
        {"AMG_GT", G(600)},
        {"Arteon", M(73500)},
        {"AUDI_RS7", M(450000)},
        {"AudiR8", M(1050000)},
        {"BMW_i8", G(750)},
        {"BMW_M3_E36", M(120000)},
        {"C63AMG", M(260000)},
        {"Camaro", M(225000)},
        {"Challenger", M(300000)},
        {"Charger", M(110000)},
        {"Chiron", G(10000)},
        {"CivicSedan", M(33500)},
        {"CivicTypeR", G(350)},
        {"CLA", M(110000)},
        {"CorvetteC3", G(300)},
        {"CorvetteC7", G(1500)},
        {"EgeaHB", M(30000)},
        {"Escalade", M(148000)},
        {"f360", M(650000)},
        {"Gle", M(108000)},
        {"Golf", M(21000)},
        {"GTR", M(800000)},
        {"Hakosuka", M(30000)},
        {"Laferrari", G(4500)},
        {"m4", M(125000)},
        {"m8", M(490000)},
        {"McLaren", G(2500)},
        {"Megane", M(31000)},
        {"Mercedes190E_evo2", M(70000)},
        {"MercedesA180", M(20000)},
        {"MercedesMaybach", G(1000)},
        {"Minicooper", M(40000)},
        {"Mustang_Premium", G(1000)},
        {"Old_Porsche_911", G(1350)},
        {"Panamera", M(410000)},
        {"PorscheCayenne", G(850)},
        {"Regera", G(6000)},
        {"RX7", G(280)},
        {"S5", M(200000)},
        {"s600", M(142000)},
        {"Scirocco", M(28500)},
        {"Seat", M(21000)},
        {"SubaruBRZ", M(76000)},
        {"SupraMK5", M(336000)},
        {"TeslaModelX", G(700)},
        {"Tofas", M(25000)},
        {"Vogue", G(600)},
        {"Vulcan", G(3200)},
        {"XC90", M(127000)},
    };
    RemoteData data;
    // An ASSERT, as the loop below indexes expected by position and a longer table would run past
    // its end.
    ASSERT_EQ(data.CarPrices().size(), 50u);
    size_t i = 0, gold = 0;
    for (auto& [key, row] : data.CarPrices()) {
        EXPECT_EQ(key, expected[i].first);
        EXPECT_EQ(*row, expected[i].second) << key;
        gold += row->currency == Currency::Gold;
        ++i;
    }
    EXPECT_EQ(gold, 18u);
}

TEST_F(RemoteDataDefaults, CustomizationPricesInMenuOrder) {
    // Decal prices s0..s43, written out one by one.
    const int decals[44] = {1500, 500,  500,  750,  750,  750,  500,  750,  1500, 1500, 1500,
                            1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500,
                            2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000,
                            2000, 2000, 2000, 2000, 2000, 2000, 500,  2000, 2000, 2000, 50};
    std::vector<std::pair<std::string, Cost>> expected = {{"BodyPaintColor", M(3000)}};
    for (int s = 0; s < 44; ++s)
        expected.push_back({"Decal_s" + std::to_string(s), s == 43 ? G(50) : M(decals[s])});
    expected.push_back({"GlassPaintColor", M(4000)});
    expected.push_back({"NeonLightColor", M(5000)});
    for (int w = 0; w < 52; ++w) expected.push_back({"Wheel" + std::to_string(w), M(w < 3 ? 4000 : 6000)});
    for (int s = 0; s < 22; ++s) expected.push_back({"Spoiler" + std::to_string(s), M(4000)});
    for (auto& row : std::vector<std::pair<std::string, Cost>>{{"EngineStage1", M(30000)},
                                                               {"EngineStage2", M(75000)},
                                                               {"EngineStage3", M(120000)},
                                                               {"EngineStage4", M(200000)},
                                                               {"EngineStage5", M(350000)},
                                                               {"EngineStage6", G(500)},
                                                               {"Gearbox1", M(10000)},
                                                               {"Gearbox2", M(20000)},
                                                               {"Gearbox3", M(35000)},
                                                               {"Brakes1", M(5000)},
                                                               {"Brakes2", M(7500)},
                                                               {"Brakes3", M(10000)},
                                                               {"Brakes4", M(15000)},
                                                               {"UpgradeExhaust", M(25000)},
                                                               {"UpgradeTurbo", M(10000)},
                                                               {"DrivetrainFWD", M(5000)},
                                                               {"DrivetrainRWD", M(15000)},
                                                               {"DrivetrainAWD", M(40000)}})
        expected.push_back(row);
    // Checks the list itself: body paint, decals, glass and neon, wheels, spoilers and the upgrade
    // rows make 1 + 44 + 2 + 52 + 22 + 18 = 139.
    ASSERT_EQ(expected.size(), 139u);

    RemoteData data;
    ASSERT_EQ(data.CustomizationPrices().size(), 139u);
    size_t i = 0;
    for (auto& [key, row] : data.CustomizationPrices()) {
        EXPECT_EQ(key, expected[i].first);
        EXPECT_EQ(*row, expected[i].second) << key;
        ++i;
    }
}

TEST_F(RemoteDataDefaults, FreeRewardsAndDailyMissionRewards) {
    RemoteData data;
    EXPECT_EQ(KeysOf(data.FreeRewards()),
              (std::vector<std::string>{"WatchVideoReward", "InstagramReward", "YoutubeReward",
                                        "DiscordReward", "FacebookReward", "TiktokReward"}));
    for (auto& [key, row] : data.FreeRewards()) EXPECT_EQ(*row, M(10000)) << key;

    const std::vector<std::pair<std::string, Cost>> missions = {
        {"CompleteParkingLevels", M(2000)},
        {"MakeScoreInDriftMode", M(4000)},
        {"CreateARoomForMultiplayerMode", G(2)},
        {"BuyANewCar", G(5)},
        {"ChangeColorOfYourCar", M(3000)},
        {"ChangeWheelOfYourCar", M(5000)},
        {"BuyANewSpoilerForYourCar", M(3000)},
        {"CollectDailyReward", G(1)},
        {"CompleteAParkingLevelInSeconds", M(2500)},
        {"MakeMoneyByWatchingAVideo", G(3)},
        {"JoinARoomInMultiplayerMode", M(2500)},
        {"JoinARoomThatIncludingMountainMapInMultiplayer", G(3)},
        {"MakeMoney", G(3)},
        {"CompleteDriftLevels", M(2500)},
        {"CompleteEventsInFreeDriveMode", M(5000)},
        {"DriveKmInFreeRideModeInCityMap", M(4000)},
        {"LevelUp", G(5)},
        {"DoubleYourRewardByWatchingAVideo", G(3)},
        {"ChangeSpoilerOfYourCar", M(3000)},
        {"CompleteALevelWithoutCrashing", G(2)},
        {"CompleteCheckpointLevels", M(3000)},
        {"PaintYourCarWithASkin", G(3)},
        {"FollowUsOnSocialMedia", M(3000)},
        {"PaintYourCarToChromeColor", M(6000)},
        {"PaintYourCarToMatteColor", M(4000)},
        {"CompleteParkourLevels", M(4500)},
        {"CompleteTimeLevels", M(4000)},
        {"CompleteMountainParkingLevels", M(3000)},
        {"DriveKmInFreeRideModeInMountainMap", G(3)},
        {"SpendTimeInMultiplayerMode", G(5)},
    };
    ASSERT_EQ(data.DailyMissionRewards().size(), missions.size());
    size_t i = 0;
    for (auto& [key, row] : data.DailyMissionRewards()) {
        EXPECT_EQ(key, missions[i].first);
        EXPECT_EQ(*row, missions[i].second) << key;
        ++i;
    }
    EXPECT_THROW(data.DailyMissionRewards().at("CompleteASpeedCheckEventInFreeMode"), std::out_of_range);
}

TEST_F(RemoteDataDefaults, TheThirtyDayCalendarGivesNoCar) {
    // Day n stands at index n - 1, as the table's keys are the numbers 1 to 30. The absent car
    // name is checked for each day too.
    const std::pair<RewardType, int> days[30] = {
        {RewardType::Cash, 1000},  {RewardType::Gold, 2},     {RewardType::Cash, 5000},
        {RewardType::Gold, 5},     {RewardType::Cash, 7500},  {RewardType::Cash, 10000},
        {RewardType::Gold, 10},    {RewardType::Cash, 12500}, {RewardType::Cash, 15000},
        {RewardType::Gold, 15},    {RewardType::Cash, 20000}, {RewardType::Gold, 20},
        {RewardType::Cash, 22500}, {RewardType::Cash, 24000}, {RewardType::Cash, 26000},
        {RewardType::Cash, 25000}, {RewardType::Cash, 25000}, {RewardType::Gold, 25},
        {RewardType::Cash, 27500}, {RewardType::Cash, 30000}, {RewardType::Cash, 32500},
        {RewardType::Gold, 30},    {RewardType::Cash, 35000}, {RewardType::Cash, 37500},
        {RewardType::Cash, 40000}, {RewardType::Gold, 40},    {RewardType::Cash, 45000},
        {RewardType::Gold, 50},    {RewardType::Cash, 50000}, {RewardType::Cash, 75000}};
    RemoteData data;
    ASSERT_EQ(data.DailyRewards().size(), 30u);
    int day = 1;
    for (auto& [key, row] : data.DailyRewards()) {
        EXPECT_EQ(key, day);
        EXPECT_EQ(*row, RemoteData::DailyRewardDay(days[day - 1].first, days[day - 1].second, std::nullopt))
            << day;
        ++day;
    }
    // The amounts do not rise throughout: day 15 pays 26000 and day 16 pays 25000, so sorting or
    // smoothing the calendar would break this.
    EXPECT_LT(data.DailyRewards()[16].RewardAmount, data.DailyRewards()[15].RewardAmount);
}

TEST_F(RemoteDataDefaults, ParkingAndDriftLevelRewardsFollowTheirRules) {
    RemoteData data;
    ASSERT_EQ(data.ParkingLevelRewards().size(), 100u);
    int n = 1;
    for (auto& [key, row] : data.ParkingLevelRewards()) {
        EXPECT_EQ(key, "ParkingLevel_" + std::to_string(n));
        // The money climbs by 100 a level up to level 42 (900 + 4200 = 5100), then drops and
        // climbs by 50: level 43 gives 950 + 2150 = 3100.
        int money = n <= 42 ? 900 + 100 * n : 950 + 50 * n;
        // Halves round up here: level 2 has 52.5 and gets 53, level 4 has 57.5 and gets 58.
        // Rounding ties to even would give 52 for level 2.
        int exp = static_cast<int>(std::floor(50 + 2.5 * (n - 1) + 0.5));
        EXPECT_EQ(*row, RemoteData::LevelRewardData(M(money), exp)) << key;
        ++n;
    }
    // Written-out numbers beside the formulas, taken on both sides of the step after level 42 and
    // at levels whose experience ends in a half, so that a mistake in the formulas cannot go
    // unnoticed.
    struct Telling {
        const char* key;
        int money, exp;
    };
    for (auto t : {Telling{"ParkingLevel_1", 1000, 50}, Telling{"ParkingLevel_2", 1100, 53},
                   Telling{"ParkingLevel_4", 1300, 58}, Telling{"ParkingLevel_42", 5100, 153},
                   Telling{"ParkingLevel_43", 3100, 155}, Telling{"ParkingLevel_100", 5950, 298}})
        EXPECT_EQ(data.ParkingLevelRewards()[t.key], RemoteData::LevelRewardData(M(t.money), t.exp)) << t.key;

    ASSERT_EQ(data.DriftLevelRewards().size(), 20u);
    n = 1;
    for (auto& [key, row] : data.DriftLevelRewards()) {
        EXPECT_EQ(key, "DriftLevel_" + std::to_string(n));
        EXPECT_EQ(*row, RemoteData::LevelRewardData(M(1800 + 200 * n), 55 + 5 * n)) << key;
        ++n;
    }
    EXPECT_EQ(data.DriftLevelRewards()["DriftLevel_20"], RemoteData::LevelRewardData(M(5800), 155));
}

TEST_F(RemoteDataDefaults, EventRewards) {
    std::vector<std::pair<std::string, RemoteData::LevelRewardData>> expected;
    // The rewards follow no single formula, so they are listed. Unlike the other events, the speed
    // checks give no experience.
    for (auto [kmh, money] : std::vector<std::pair<int, int>>{{90, 1000},
                                                              {140, 1500},
                                                              {150, 1600},
                                                              {170, 1700},
                                                              {180, 2000},
                                                              {200, 3000},
                                                              {220, 3400},
                                                              {250, 3800},
                                                              {300, 4200}})
        expected.push_back({"SpeedCheckEvent_" + std::to_string(kmh) + "KMH", {M(money), 0}});
    // Steps of 250 from 3500, but events 9 and 10 fall back to 3000 and 3250 and event 11 goes on
    // at 5750, so the values are written out.
    const int parkour[29] = {3500, 3750, 4000, 4250, 4500, 4750, 5000, 5250,  3000, 3250,
                             5750, 6000, 6250, 6500, 6750, 7000, 7250, 7500,  7750, 8000,
                             8250, 8500, 8750, 9000, 9250, 9500, 9750, 10000, 10250};
    for (int n = 1; n <= 29; ++n)
        expected.push_back({"ParkourEvent_" + std::to_string(n), {M(parkour[n - 1]), 50}});
    // Both loops use one formula: the first event pays 2500, checkpoint 16 pays 2500 + 250 * 15 =
    // 6250 and time event 15 pays 6000.
    for (int n = 1; n <= 16; ++n)
        expected.push_back({"CheckpointEvent_" + std::to_string(n), {M(2500 + 250 * (n - 1)), 50}});
    for (int n = 1; n <= 15; ++n)
        expected.push_back({"TimeEvent_" + std::to_string(n), {M(2500 + 250 * (n - 1)), 50}});

    RemoteData data;
    // 9 speed checks, 29 parkour, 16 checkpoint and 15 time events make 69.
    ASSERT_EQ(data.EventLevelRewards().size(), 69u);
    size_t i = 0;
    for (auto& [key, row] : data.EventLevelRewards()) {
        EXPECT_EQ(key, expected[i].first);
        EXPECT_EQ(*row, expected[i].second) << key;
        ++i;
    }
}

TEST_F(RemoteDataDefaults, UnlockRulesHaveNoPrice) {
    // UnlockFreeDrive is the one rule that asks for a video instead of a level, and its level is
    // 0. The price is expected to be empty in each row.
    const std::vector<std::tuple<std::string, AchieveType, int>> expected = {
        {"UnlockBodyPaint", AchieveType::ByReachLevel, 2},
        {"UnlockDecals", AchieveType::ByReachLevel, 3},
        {"UnlockGlassPaint", AchieveType::ByReachLevel, 3},
        {"UnlockNeonShadow", AchieveType::ByReachLevel, 3},
        {"UnlockWheels", AchieveType::ByReachLevel, 3},
        {"UnlockSpoilers", AchieveType::ByReachLevel, 4},
        {"UnlockSuspansions", AchieveType::ByReachLevel, 4},
        {"UnlockEngine", AchieveType::ByReachLevel, 4},
        {"UnlockGearbox", AchieveType::ByReachLevel, 6},
        {"UnlockBrakes", AchieveType::ByReachLevel, 5},
        {"UnlockTurboAndExhaust", AchieveType::ByReachLevel, 5},
        {"UnlockDrivetrain", AchieveType::ByReachLevel, 5},
        {"UnlockDriftLevels", AchieveType::ByReachLevel, 4},
        {"UnlockFreeDrive", AchieveType::ByWatchingVideo, 0},
        {"UnlockMultiplayer", AchieveType::ByReachLevel, 3},
    };
    RemoteData data;
    ASSERT_EQ(data.UnlockFeatures().size(), expected.size());
    size_t i = 0;
    for (auto& [key, row] : data.UnlockFeatures()) {
        auto& [name, method, level] = expected[i++];
        EXPECT_EQ(key, name);
        EXPECT_EQ(*row, RemoteData::UnlockFeatureData(method, level, std::nullopt)) << key;
    }
}

TEST_F(RemoteDataRecords, AreWrittenAsCompactObjectsWithEnumerationsByName) {
    RemoteData data;
    // An optional value that is empty is written as null and not left out, and the members keep a
    // fixed order, since the service map carries this same text.
    EXPECT_EQ(Json(data.DailyRewards()[1]).dump(),
              R"({"RewardCurrency":"Cash","RewardAmount":1000,"CarName":null})");
    EXPECT_EQ(Json(data.ParkingLevelRewards()["ParkingLevel_1"]).dump(),
              R"({"Reward":{"Price":1000,"Currency":"Money"},"ExpReward":50})");
    EXPECT_EQ(Json(data.UnlockFeatures()["UnlockBodyPaint"]).dump(),
              R"({"AchieveMethod":"ByReachLevel","NecessaryLevel":2,"NecessaryPrice":null})");
    EXPECT_EQ(Json(RemoteData::LevelRewardData()).dump(), R"({"Reward":null,"ExpReward":0})");
    EXPECT_EQ(Json(RemoteData::DailyRewardDay(RewardType::Car, 1, "Golf")).dump(),
              R"({"RewardCurrency":"Car","RewardAmount":1,"CarName":"Golf"})");

    // Reading goes into an existing record: the absent NecessaryLevel stays at 0, and a price
    // given as the text "500" is taken as the number 500.
    RemoteData::UnlockFeatureData paid;
    from_json(
        Json::parse(R"({"AchieveMethod":"ByPayPrice","NecessaryPrice":{"Price":"500","Currency":"Gold"}})"),
        paid);
    EXPECT_EQ(paid, RemoteData::UnlockFeatureData(AchieveType::ByPayPrice, 0, G(500)));
}

TEST_F(RemoteDataRows, AreSharedObjectsThatACopyOfTheDataDoesNotShare) {
    RemoteData data;
    // Row() hands out the shared row, so the change made through operator[] is seen through kept.
    auto kept = data.ParkingLevelRewards().Row("ParkingLevel_5");
    data.ParkingLevelRewards()["ParkingLevel_5"].ExpReward = 1;
    EXPECT_EQ(kept->ExpReward, 1) << "a property returns the stored row itself";

    // Copying the data copies its rows. Were they shared, the 2 written to the copy would show up
    // in data, which has to stay at 1.
    RemoteData copy = data;
    copy.ParkingLevelRewards()["ParkingLevel_5"].ExpReward = 2;
    copy.ChangeNamePrice().price = 99;
    EXPECT_EQ(data.ParkingLevelRewards()["ParkingLevel_5"].ExpReward, 1);
    EXPECT_EQ(data.ChangeNamePrice(), G(20));

    // Replacing the table brings in other rows and leaves the old row to whoever holds it: kept
    // still reads 1, while the table shows the default for level 5, 50 + 2.5 * 4 = 60.
    data.SetParkingLevelRewards(RemoteData().ParkingLevelRewards());
    EXPECT_EQ(kept->ExpReward, 1) << "a reader keeps the row it was given when the table is replaced";
    EXPECT_EQ(data.ParkingLevelRewards()["ParkingLevel_5"].ExpReward, 60);
}

TEST_F(RemoteDataRows, AReaderChangesADeepCopyMadeThroughTheSaveJson) {
    RemoteData data;
    // operator[] returns the stored row, so a reader that changed it directly would change the
    // data for others. Through JSON the reward is copied too: halving the copy's 1100 to 550
    // leaves the stored 1100.
    auto copy = Extensions::DeepCopySaveSystemObjectWithJson(data.ParkingLevelRewards()["ParkingLevel_2"]);
    EXPECT_EQ(copy, data.ParkingLevelRewards()["ParkingLevel_2"]);
    copy.Reward->price /= 2;
    EXPECT_EQ(data.ParkingLevelRewards()["ParkingLevel_2"].Reward, M(1100));
    // The save text has no spaces after the colons, unlike the text Cost::ToJson() gives for the
    // service.
    EXPECT_EQ(Extensions::SerializeSaveSystemObject(data.ChangeNamePrice()),
              R"({"Price":20,"Currency":"Gold"})");
    EXPECT_EQ(SaveRecordJson::Write(Currency::Gold, JsonValueConverterForSaveValues()), "Gold")
        << "records of other parts write a currency by name";
    EXPECT_EQ(SaveRecordJson::Write(RewardType::Car, JsonValueConverterForSaveValues()), "Car");
    EXPECT_EQ(SaveRecordJson::Write(AchieveType::Free, JsonValueConverterForSaveValues()), "Free");
}

TEST_F(RemoteDataValues, TheServiceDefaultsAre404KeysInTableOrder) {
    RemoteData data;
    Json values = data.GetValues();
    ASSERT_EQ(values.size(), 404u);
    std::vector<std::string> keys;
    for (auto& [key, value] : values.items()) keys.push_back(key);
    // The tables share one flat set of keys. A key used in two of them would let one value replace
    // the other, so no name may repeat across tables.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 404u);
    const std::vector<std::string> singles = {"RamadanEventActive",
                                              "EasterEventActive",
                                              "ShowBannerInFreeMode",
                                              "ShowInterstitialWhenFirstActionHappened",
                                              "CanShowInterstitialEveryXSeconds",
                                              "ShowInterstitialEveryXSeconds",
                                              "CanShowInterstitialEveryCompletingXParkingLevels",
                                              "ShowInterstitialEveryCompletingXParkingLevels",
                                              "CanShowInterstitialEveryCompletingXDriftLevels",
                                              "ShowInterstitialEveryCompletingXDriftLevels",
                                              "InitialMoney",
                                              "InitialGold"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 12), singles);
    // Each index is the sum of the sizes before it: 12 single values, then 50 cars up to 62, 139
    // customizations up to 201, 6 free rewards up to 207 and 30 days up to 237. The last key,
    // MultiplayerAdsTime at 403, makes 404.
    EXPECT_EQ(keys[12], "AE86_Hachiroku");
    EXPECT_EQ(keys[62], "BodyPaintColor");
    EXPECT_EQ(keys[201], "WatchVideoReward");
    EXPECT_EQ(keys[207], "Day_1");
    EXPECT_EQ(keys[236], "Day_30");
    EXPECT_EQ(keys[237], "ChangeNamePrice");
    EXPECT_EQ(keys[238], "CompleteParkingLevels");
    EXPECT_EQ(keys[268], "ParkingLevel_1");
    EXPECT_EQ(keys[368], "DriftLevel_1");
    EXPECT_EQ(keys[388], "UnlockBodyPaint");
    EXPECT_EQ(keys[403], "MultiplayerAdsTime");
    // The underscore matters: RamadanEventActive and CompleteEventsInFreeDriveMode are handed over
    // and do not contain Event_, while the keys of the event rewards, such as TimeEvent_1, do.
    for (auto& key : keys)
        EXPECT_EQ(key.find("Event_"), std::string::npos) << "event rewards are not handed over: " << key;

    EXPECT_EQ(values["RamadanEventActive"], false);
    EXPECT_EQ(values["ShowBannerInFreeMode"], true);
    // The data holds this time as a float, yet the service gets a whole number, while
    // MultiplayerAdsTime further down stays a float.
    EXPECT_TRUE(values["ShowInterstitialEveryXSeconds"].is_number_integer());
    EXPECT_EQ(values["ShowInterstitialEveryXSeconds"], 120);
    EXPECT_EQ(values["ShowInterstitialEveryCompletingXParkingLevels"], 3);
    EXPECT_EQ(values["ShowInterstitialEveryCompletingXDriftLevels"], 2);
    EXPECT_EQ(values["InitialMoney"], 22000);
    EXPECT_EQ(values["InitialGold"], 10);
    // Rows are handed over as strings that contain JSON, not as nested objects. Costs have a space
    // after each colon and comma, the records of days, levels and unlock rules have none.
    EXPECT_EQ(values["AE86_Hachiroku"], R"({"Price": 100, "Currency": "Gold"})");
    EXPECT_EQ(values["Decal_s43"], R"({"Price": 50, "Currency": "Gold"})");
    EXPECT_EQ(values["TiktokReward"], R"({"Price": 10000, "Currency": "Money"})");
    EXPECT_EQ(values["Day_2"], R"({"RewardCurrency":"Gold","RewardAmount":2,"CarName":null})");
    EXPECT_EQ(values["ChangeNamePrice"], R"({"Price": 20, "Currency": "Gold"})");
    EXPECT_EQ(values["LevelUp"], R"({"Price": 5, "Currency": "Gold"})");
    EXPECT_EQ(values["ParkingLevel_43"], R"({"Reward":{"Price":3100,"Currency":"Money"},"ExpReward":155})");
    EXPECT_EQ(values["DriftLevel_20"], R"({"Reward":{"Price":5800,"Currency":"Money"},"ExpReward":155})");
    EXPECT_EQ(values["UnlockFreeDrive"],
              R"({"AchieveMethod":"ByWatchingVideo","NecessaryLevel":0,"NecessaryPrice":null})");
    EXPECT_TRUE(values["MultiplayerAdsTime"].is_number_float());
    EXPECT_EQ(values["MultiplayerAdsTime"], 240.0);
}

TEST_F(RemoteDataValues, EveryTableRowIsHandedOverAsItsText) {
    RemoteData data;
    data.SetShowInterstitialEveryXSeconds(90.9f);
    Json values = data.GetValues();
    EXPECT_EQ(values["ShowInterstitialEveryXSeconds"], 90) << "truncated toward zero";
    for (auto* table :
         {&data.CarPrices(), &data.CustomizationPrices(), &data.FreeRewards(), &data.DailyMissionRewards()})
        for (auto& [key, row] : *table) EXPECT_EQ(values[key], row->ToJson()) << key;
    for (auto& [day, row] : data.DailyRewards())
        EXPECT_EQ(values["Day_" + std::to_string(day)], Json(*row).dump());
    for (auto* table : {&data.ParkingLevelRewards(), &data.DriftLevelRewards()})
        for (auto& [key, row] : *table) EXPECT_EQ(values[key], Json(*row).dump()) << key;
    for (auto& [key, row] : data.UnlockFeatures()) EXPECT_EQ(values[key], Json(*row).dump()) << key;
}

TEST_F(RemoteDataCache, TextCarriesTheAdsTimeTwiceAndTablesAsObjects) {
    std::string text = Json(RemoteData()).dump();
    // rfind with position 0 matches just at the very start, so this proves that the lower-case
    // multiplayerAdsTime comes first; the last check finds MultiplayerAdsTime in the final 28
    // characters.
    EXPECT_EQ(
        text.rfind(R"({"multiplayerAdsTime":240.0,"RamadanEventActive":false,"EasterEventActive":false,)", 0),
        0u)
        << text.substr(0, 120);
    // The cache keeps the float that the service map turns into a whole number: 120.0 here, 120
    // there.
    EXPECT_NE(text.find(R"("ShowInterstitialEveryXSeconds":120.0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("CarPrices":{"AE86_Hachiroku":{"Price":100,"Currency":"Gold"},)"),
              std::string::npos);
    // The number of a day becomes a text key, as JSON objects have no other kind.
    EXPECT_NE(
        text.find(R"("DailyRewards":{"1":{"RewardCurrency":"Cash","RewardAmount":1000,"CarName":null},)"),
        std::string::npos);
    EXPECT_NE(text.find(R"("ChangeNamePrice":{"Price":20,"Currency":"Gold"},)"), std::string::npos);
    // Event rewards are part of the cache although they are not handed to the service.
    EXPECT_NE(
        text.find(
            R"("EventLevelRewards":{"SpeedCheckEvent_90KMH":{"Reward":{"Price":1000,"Currency":"Money"},"ExpReward":0},)"),
        std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 28), R"(,"MultiplayerAdsTime":240.0})");
}

TEST_F(RemoteDataCache, ReadingLaysTheTextOverTheDefaults) {
    RemoteData changed;
    changed.SetEasterEventActive(true);
    // Both copies of the time are changed, since the text has a key for each of them.
    changed.SetMultiplayerAdsTime(150.5f);
    changed.multiplayerAdsTime = 150.5f;
    changed.CarPrices()["Golf"] = G(3);
    changed.DailyRewards()[30] = RemoteData::DailyRewardDay(RewardType::Car, 1, "Golf");
    Json text = changed;
    EXPECT_EQ(Json(text.get<RemoteData>()).dump(), text.dump()) << "the cache reads back whole";

    RemoteData read = Json::parse(R"({"InitialGold":12,"Unknown":{"x":1},
        "CarPrices":{"Golf":{"Price":7,"Currency":"Gold"},"OldCar":{"Price":1,"Currency":"Money"}},
        "DailyRewards":{"3":{"RewardAmount":9}}, "ChangeNamePrice":{"Price":30}})")
                          .get<RemoteData>();
    EXPECT_EQ(read.InitialGold(), 12);
    EXPECT_EQ(read.InitialMoney(), 22000) << "a member the text lacks keeps its default";
    EXPECT_EQ(read.CarPrices()["Golf"], G(7));
    EXPECT_EQ(read.CarPrices()["Seat"], M(21000)) << "rows the text lacks stay";
    // The 50 default cars plus OldCar, which goes to the end and is not sorted in.
    ASSERT_EQ(read.CarPrices().size(), 51u);
    EXPECT_EQ(KeysOf(read.CarPrices()).back(), "OldCar") << "a row the defaults lack is added";
    // The row is read as a new record and not laid over the default day: day 3 is 5000 cash by
    // default, but the text names no currency and the result is gold.
    EXPECT_EQ(read.DailyRewards()[3], RemoteData::DailyRewardDay(RewardType::Gold, 9, std::nullopt));
    EXPECT_EQ(read.ChangeNamePrice(), G(30));

    // Each text has a wrong value at one place: an array for the whole, a word for a number, an
    // array for a table, null for a row, a day key that is no number, an object for a switch, the
    // word NaN for a time. Reading throws, so the caller gets no half-read data.
    for (const char* bad :
         {R"([1])", R"({"InitialGold":"many"})", R"({"CarPrices":[1]})", R"({"CarPrices":{"Golf":null}})",
          R"({"DailyRewards":{"x":{}}})", R"({"RamadanEventActive":{}})", R"({"MultiplayerAdsTime":"NaN"})"})
        EXPECT_ANY_THROW(Json::parse(bad).get<RemoteData>()) << bad;
}

TEST_F(RemoteDataFetch, NoMapChangesNothingAndTheDefaultsApplyUnchanged) {
    RemoteData data;
    std::string before = Json(data).dump();
    data.OnFetchData(nullptr);
    EXPECT_EQ(Json(data).dump(), before);
    engine::LogCapture log;
    // Sending the data its own defaults back must change nothing and log nothing, so what
    // GetValues() writes and what OnFetchData() reads have to agree key by key.
    auto fetched = AsFetched(data.GetValues());
    data.OnFetchData(&fetched);
    EXPECT_EQ(Json(data).dump(), before);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RemoteDataFetch, NumbersAreTruncatedOrRoundedToFloatAsEachKeyWants) {
    RemoteData data;
    Json values = data.GetValues();
    // The seconds are truncated even though the member is a float, so 90.9 becomes 90, while the
    // multiplayer time keeps its 150.5. Truncation goes toward zero: -5.9 becomes -5, where
    // rounding down would give -6.
    values["ShowInterstitialEveryXSeconds"] = 90.9;
    values["MultiplayerAdsTime"] = 150.5;
    values["InitialGold"] = 12.7;
    values["InitialMoney"] = -5.9;
    values["ShowInterstitialEveryCompletingXDriftLevels"] = "7";
    values["RamadanEventActive"] = "true";
    values["EasterEventActive"] = true;
    values["ShowBannerInFreeMode"] = "0";
    auto fetched = AsFetched(values);
    data.OnFetchData(&fetched);
    EXPECT_EQ(data.ShowInterstitialEveryXSeconds(), 90.0f);
    EXPECT_EQ(data.MultiplayerAdsTime(), 150.5f);
    EXPECT_EQ(data.InitialGold(), 12);
    EXPECT_EQ(data.InitialMoney(), -5);
    EXPECT_EQ(data.ShowInterstitialEveryCompletingXDriftLevels(), 7);
    EXPECT_TRUE(data.RamadanEventActive());
    EXPECT_TRUE(data.EasterEventActive());
    EXPECT_FALSE(data.ShowBannerInFreeMode());
}

TEST_F(RemoteDataFetch, AnUnreadableWheelEndsItsTableAtThatRowAndLaterStepsStillApply) {
    RemoteData data;
    Json values = data.GetValues();
    // Each row gets a price one above its default, so that it shows for each row whether it was
    // applied.
    for (auto& [key, row] : data.CustomizationPrices())
        values[key] = Cost(row->price + 1, Currency::Gold).ToJson();
    values["Wheel7"] = "not json";
    values["WatchVideoReward"] = G(77).ToJson();
    values["InitialGold"] = 99;
    auto fetched = AsFetched(values);
    engine::LogCapture log;
    data.OnFetchData(&fetched);

    // Rows are applied one at a time in table order. Those before Wheel7 are new, such as
    // BodyPaintColor with 3001 gold; from Wheel7 on the defaults stay, although Wheel8 came with a
    // readable 6001. The flag goes up at Wheel7 and stays up.
    bool reached = false;
    RemoteData defaults;
    for (auto& [key, row] : data.CustomizationPrices()) {
        reached = reached || key == "Wheel7";
        Cost old = defaults.CustomizationPrices()[key];
        EXPECT_EQ(*row, reached ? old : Cost(old.price + 1, Currency::Gold)) << key;
    }
    EXPECT_EQ(data.FreeRewards()["WatchVideoReward"], G(77));
    EXPECT_EQ(data.InitialGold(), 99);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
}

TEST_F(RemoteDataFetch, ACostWithAReadablePriceAndABadCurrencyKeepsItsOldCurrency) {
    RemoteData data;
    Json values = data.GetValues();
    // The price is taken before the currency fails, so Golf ends as 5 money, a mix of the new
    // price and the old currency. The failure also ends the car table there, so Seat stays at its
    // default, but ChangeNamePrice is read in a step of its own.
    values["Golf"] = R"({"Price": 5, "Currency": "Diamond"})";
    values["Seat"] = G(1).ToJson();
    values["ChangeNamePrice"] = M(5).ToJson();
    auto fetched = AsFetched(values);
    data.OnFetchData(&fetched);
    EXPECT_EQ(data.CarPrices()["Golf"], M(5));
    EXPECT_EQ(data.CarPrices()["Seat"], M(21000)) << "rows after the failing one keep theirs";
    EXPECT_EQ(data.ChangeNamePrice(), M(5));
}

TEST_F(RemoteDataFetch, RecordTablesAreReplacedOnlyWhenEveryRowReads) {
    RemoteData data;
    Json values = data.GetValues();
    // Day_1 is readable by itself; the unknown currency on Day_5 has to hold it back as well, as
    // the days are replaced together or not at all. The cost tables behave differently and keep
    // the rows read before the failure.
    values["Day_1"] = R"({"RewardCurrency":"Car","RewardAmount":1,"CarName":"Golf"})";
    values["Day_5"] = R"({"RewardCurrency":"Diamond"})";
    // A price is accepted as text, and 60.5 is rounded to the even 60. The formula for the default
    // levels, which rounds halves up, would give 61.
    values["ParkingLevel_1"] = R"({"Reward":{"Price":"1500","Currency":"Gold"},"ExpReward":60.5})";
    values["DriftLevel_1"] = "null";
    values["UnlockFreeDrive"] =
        R"({"AchieveMethod":"ByPayPrice","NecessaryLevel":0,"NecessaryPrice":{"Price":5,"Currency":"Gold"}})";
    // Without this key the whole unlock table stays, so the readable change to UnlockFreeDrive is
    // dropped.
    values.erase("UnlockMultiplayer");
    values["MultiplayerAdsTime"] = 100;
    auto fetched = AsFetched(values);
    engine::LogCapture log;
    data.OnFetchData(&fetched);

    RemoteData defaults;
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(data.DailyRewards()[day], defaults.DailyRewards()[day]) << "all 30 days stay";
    EXPECT_EQ(data.ParkingLevelRewards()["ParkingLevel_1"], RemoteData::LevelRewardData(G(1500), 60))
        << "ties to even";
    EXPECT_EQ(data.DriftLevelRewards()["DriftLevel_1"], defaults.DriftLevelRewards()["DriftLevel_1"]);
    EXPECT_EQ(data.UnlockFeatures()["UnlockFreeDrive"], defaults.UnlockFeatures()["UnlockFreeDrive"])
        << "a missing key keeps the whole table";
    EXPECT_EQ(data.MultiplayerAdsTime(), 100.0f);
    // Three tables kept their defaults, the days, the drift levels and the unlock rules, and three
    // lines were logged.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(RemoteDataFetch, EventRewardsAndTheRowSetNeverChange) {
    RemoteData data;
    Json values = data.GetValues();
    // The row is readable, but a fetch does not touch event rewards, so it stays at 1000 money and
    // 0 experience.
    values["SpeedCheckEvent_90KMH"] = R"({"Reward":{"Price":1,"Currency":"Gold"},"ExpReward":1})";
    values["NewCar"] = G(1).ToJson();
    auto fetched = AsFetched(values);
    data.OnFetchData(&fetched);
    EXPECT_EQ(data.EventLevelRewards()["SpeedCheckEvent_90KMH"], RemoteData::LevelRewardData(M(1000), 0));
    // A fetch changes the rows the table already has, so NewCar is ignored. Here it differs from
    // reading a cache, which does add rows.
    EXPECT_FALSE(data.CarPrices().ContainsKey("NewCar"));
    EXPECT_EQ(data.CarPrices().size(), 50u);
}
