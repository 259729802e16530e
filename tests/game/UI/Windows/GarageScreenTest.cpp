/*
 * Drives the garage through its buttons: buying and selecting cars, opening it with no car owned,
 * and taking a test drive. Each test builds its own GarageWorld, which must have booted and opened
 * the garage before a button is pressed. Clicks go in by scene path, and the outcome is read from
 * the garage manager's lists, the saved player record and the texts on screen. Popups, fades and
 * scene loads take world time, so the clock has to run between some clicks and their checks.
 */
#include <gtest/gtest.h>

#include "Car/CarDatabase.h"
#include "Car/CarInfo.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "game/UI/Windows/GarageWorld.h"

namespace {
using garage_testing::GarageWorld;
namespace ext = SaveSystemExtensions;

// Keeps the catalogue's order, because the test compares the result with the store list element by
// element and uses its first, second and last entries as positions. An id that matches no car
// leaves the list whole.
std::vector<std::string> CatalogueCarsBut(const std::string& owned) {
    std::vector<std::string> ids;
    for (const auto& entry : CarDatabase::Instance()->cars)
        if (entry.ResourcesName() != owned) ids.push_back(entry.ResourcesName());
    return ids;
}
}  // namespace

TEST(GarageScreen, BrowsesTheStoreRoundBothEndsBuysACarAndShowsItSelectedInThePlayersGarage) {
    GarageWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.OpenGarage());
    auto& garage = GarageWorld::Garage();
    EXPECT_EQ(garage.currentGarage, GarageType::MyGarage);
    EXPECT_EQ(GarageWorld::Shown(), "Golf");
    EXPECT_EQ(game.Text(std::string(garage_testing::kScreen) + "ActionButtons/SelectButton/Text"),
              "Selected");
    EXPECT_FALSE(game.ClickScreen("ActionButtons/SelectButton")) << "the selected car can be selected again";
    EXPECT_EQ(game.Text(std::string(garage_testing::kScreen) + "CarInfoPanel/CarTypeText"), "HATCHBACK");

    ASSERT_TRUE(game.ClickAndWait(std::string(garage_testing::kScreen) + "GarageTabs/CarStoreButton"));
    const std::vector<std::string> store = CatalogueCarsBut("Golf");
    EXPECT_EQ(garage.currentGarage, GarageType::CarStore);
    EXPECT_EQ(garage.carsDontHave, store);
    EXPECT_EQ(GarageWorld::Shown(), store.front());
    // At least two cars must be for sale here: left from the first lands on the last, right
    // returns to the first, and another right reaches store[1], the car to be bought.
    ASSERT_TRUE(game.ClickScreen("LeftButton"));
    EXPECT_EQ(GarageWorld::Shown(), store.back());
    ASSERT_TRUE(game.ClickScreen("RightButton"));
    EXPECT_EQ(GarageWorld::Shown(), store.front());
    ASSERT_TRUE(game.ClickScreen("RightButton"));
    const std::string bought = store[1];
    EXPECT_EQ(GarageWorld::Shown(), bought);
    const CarInfo& info = *GarageWorld::ShownCar().carInfo;
    // Copied before the purchase, so the balance check below uses the price as it stood while the
    // car was for sale.
    const Cost price = info.cost();
    EXPECT_EQ(game.Text(std::string(garage_testing::kScreen) + "ActionButtons/BuyButton/CostText").empty(),
              false);
    // No drive has been used yet, so both numbers are the maximum: a car with 3 drives reads "Test
    // Drive 3/3".
    EXPECT_EQ(game.Text(std::string(garage_testing::kScreen) + "TestDriveButton/Text"),
              "Test Drive " + std::to_string(info.maxTestDrivesAllowed) + "/" +
                  std::to_string(info.maxTestDrivesAllowed));

    // Declined first: nothing changes.
    ASSERT_TRUE(game.ClickScreen("ActionButtons/BuyButton"));
    ASSERT_TRUE(game.ClickAndWait(garage_testing::kNo, 0.2f));
    EXPECT_FALSE(ext::CheckCarIsUnlocked(GarageWorld::Data()->Cars(), bought));

    // Both balances are read after the refusal, and the later check picks the one in the price's
    // currency: a car priced in money must lower the cash by exactly that price, one priced in
    // gold the gold.
    const int cash = GarageWorld::Data()->Cash(), gold = GarageWorld::Data()->Gold();
    ASSERT_TRUE(game.ClickScreen("ActionButtons/BuyButton"));
    ASSERT_TRUE(game.Pay());
    game.world.RunFor(1.2f);
    EXPECT_TRUE(ext::CheckCarIsUnlocked(GarageWorld::Data()->Cars(), bought));
    EXPECT_EQ(*ext::GetSelectedCar(GarageWorld::Data()->Cars())->Id(), bought);
    EXPECT_EQ(price.currency == Currency::Money ? cash - GarageWorld::Data()->Cash()
                                                : gold - GarageWorld::Data()->Gold(),
              price.price);
    EXPECT_EQ(engine::services::AnalyticsLog::Events("engine", "Purchase_Car_" + bought).size(), 1u);
    EXPECT_EQ(garage.currentGarage, GarageType::MyGarage);
    EXPECT_EQ(GarageWorld::Shown(), bought);
    // The new car comes after the Golf, which makes it the last of two; the wrap checks below rest
    // on this order.
    EXPECT_EQ(garage.carsHave, (std::vector<std::string>{"Golf", bought}));
    EXPECT_EQ(game.Text(std::string(garage_testing::kScreen) + "ActionButtons/SelectButton/Text"),
              "Selected");

    // Two owned cars: stepping right from the last wraps to the first, which can be selected.
    engine::GameObject* boughtModel = garage.loadedCars.at(bought)->carObject.get();
    ASSERT_TRUE(game.ClickScreen("RightButton"));
    EXPECT_EQ(GarageWorld::Shown(), "Golf");
    // Stepping away hides the model and keeps it loaded. The address saved above is compared again
    // after coming back, so a model destroyed and rebuilt in between is not what the test accepts.
    EXPECT_FALSE(boughtModel->activeSelf());
    ASSERT_TRUE(game.ClickScreen("ActionButtons/SelectButton"));
    EXPECT_EQ(*ext::GetSelectedCar(GarageWorld::Data()->Cars())->Id(), "Golf");
    ASSERT_TRUE(game.ClickScreen("LeftButton"));
    EXPECT_EQ(garage.loadedCars.at(bought)->carObject.get(), boughtModel) << "a car model is made once";
    EXPECT_TRUE(boughtModel->activeSelf());
}

TEST(GarageScreen, APlayerWithoutCarsOpensInTheStoreWithTheOtherTabsClosed) {
    GarageWorld game(/*ownsGolf*/ false);
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.OpenGarage());
    EXPECT_EQ(GarageWorld::Garage().currentGarage, GarageType::CarStore);
    EXPECT_EQ(GarageWorld::Shown(), CarDatabase::Instance()->cars.front().ResourcesName());
    EXPECT_FALSE(game.ClickScreen("GarageTabs/MyGarageButton"));
    EXPECT_FALSE(game.ClickScreen("GarageTabs/TuningButton"));
    // Clicking the tab of the garage shown changes nothing.
    ASSERT_TRUE(game.ClickAndWait(std::string(garage_testing::kScreen) + "GarageTabs/CarStoreButton"));
    EXPECT_EQ(GarageWorld::Garage().currentGarage, GarageType::CarStore);
    EXPECT_EQ(GarageWorld::Shown(), CarDatabase::Instance()->cars.front().ResourcesName());
}

TEST(GarageScreen, ATestDriveNeedsAWatchedVideoUsesOneOfTheCarsDrivesAndLoadsTheRaceTrack) {
    GarageWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.OpenGarage());
    ASSERT_TRUE(game.ClickAndWait(std::string(garage_testing::kScreen) + "GarageTabs/CarStoreButton"));
    // The id and the car's info are taken now, while the garage still shows the car; the checks at
    // the end run in another scene.
    const std::string car = GarageWorld::Shown();
    const auto info = GarageWorld::ShownCar().carInfo;
    const int allowed = info->maxTestDrivesAllowed;
    ASSERT_GT(allowed, 0);

    engine::Settings::Set("adRewardedVideoEarned", "false");
    ASSERT_TRUE(game.ClickScreen("TestDriveButton"));
    game.world.RunFor(1.5f);
    EXPECT_TRUE(GarageScreen::Instance()->isOpen);
    // A missing record and an empty one both count as no test drive used.
    const auto& drives = GarageWorld::Data()->TestDriveCars();
    EXPECT_TRUE(!drives || drives->empty()) << "an unwatched video used a test drive";

    engine::Settings::Set("adRewardedVideoEarned", "true");
    ASSERT_TRUE(game.ClickScreen("TestDriveButton"));
    ASSERT_TRUE(game.world.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name() == "Map_RaceTrack"; }, 30));
    auto& modes = *GameModeManager::Instance();
    EXPECT_EQ(modes.gameMode, GameModeManager::GameMode::TESTDRIVE);
    EXPECT_EQ(modes.map, GameModeManager::Map::RACETRACK);
    EXPECT_EQ(modes.testDriveCarId, car);
    EXPECT_FLOAT_EQ(modes.testDriveTime, info->testDriveDuration);
    int left = 0;
    // The call fills in left: of 3 allowed drives, 2 remain.
    ext::CanThisCarTesteableForLocalPlayer(GarageWorld::Data()->TestDriveCars(), car, allowed, left);
    EXPECT_EQ(left, allowed - 1);
}
