/*
 * Checks how the garage switches between the player's own cars and the store, and which car it
 * shows after each switch. Some tests click through the menu; others call the garage directly to
 * reach states that the buttons do not allow. Each one needs a booted garage world first, because
 * the helpers reach the saved data and the garage through it.
 */
#include <gtest/gtest.h>

#include "Car/CarDatabase.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "game/UI/Windows/GarageWorld.h"

namespace {
using garage_testing::GarageWorld;
using garage_testing::kScreen;
namespace ext = SaveSystemExtensions;

void OwnEveryCar() {
    for (const auto& entry : CarDatabase::Instance()->cars)
        ext::UnlockCar(GarageWorld::Data()->Cars(), entry.ResourcesName());
}
}  // namespace

TEST(GarageManager, DuringTheMainMenuTutorialTheArrowsStepThroughTheTutorialCarsInTheStore) {
    GarageWorld game;
    ASSERT_TRUE(game.booted);
    // Set before the garage opens, so that the store is entered with the tutorial already active.
    MainMenuTutorialManager::Instance()->isTutorialActive = true;
    ASSERT_TRUE(game.OpenGarage());
    ASSERT_TRUE(game.ClickAndWait(std::string(kScreen) + "GarageTabs/CarStoreButton"));
    const auto& tutorialCars = CarDatabase::Instance()->carsForTutorial;
    // The arrow checks below rely on a list of exactly two cars: the first press reaches the last
    // car, and the second has to wrap round to the first.
    ASSERT_EQ(tutorialCars, (std::vector<std::string>{"MercedesA180", "Golf"}));
    EXPECT_EQ(GarageWorld::Shown(), "MercedesA180");
    EXPECT_EQ(engine::GameObject::Find(std::string(kScreen) + "TestDriveButton"), nullptr)
        << "the tutorial shows the test drive";
    ASSERT_TRUE(game.ClickScreen("RightButton"));
    EXPECT_EQ(GarageWorld::Shown(), "Golf");
    ASSERT_TRUE(game.ClickScreen("RightButton"));
    EXPECT_EQ(GarageWorld::Shown(), "MercedesA180");
}

TEST(GarageManager, WithEveryCarOwnedTheStoreIsClosedAndEnteringItReturnsToThePlayersGarageAtOnce) {
    GarageWorld game;
    ASSERT_TRUE(game.booted);
    OwnEveryCar();
    ASSERT_TRUE(game.OpenGarage());
    EXPECT_FALSE(game.ClickScreen("GarageTabs/CarStoreButton"));
    auto& garage = GarageWorld::Garage();
    // The tab refused the click, so the store is entered by a direct call. No world step follows,
    // which shows that the return to the player's garage happens inside the call.
    garage.ChangeGarage(GarageType::CarStore, true, nullptr);
    EXPECT_EQ(garage.currentGarage, GarageType::MyGarage);
    EXPECT_EQ(GarageWorld::Shown(), "Golf");
    // Equal sizes show that the list of owned cars was filled too, not just that the garage type
    // changed back.
    EXPECT_EQ(garage.carsHave.size(), CarDatabase::Instance()->cars.size());
}

TEST(GarageManager, AnEmptyStoreWithNoCarSelectedAndNoneShownSelectsTheFirstOwnedCarInsteadOfLoopingForEver) {
    GarageWorld game;
    ASSERT_TRUE(game.booted);
    OwnEveryCar();
    ext::SetSelectedCar(GarageWorld::Data()->Cars(), "");
    auto& garage = GarageWorld::Garage();
    // With no car shown there is nothing to fall back on. The store is empty and sends the player
    // to the garage, while a garage with no selected car sends them to the store, so a car has to
    // be selected to end the exchange.
    ASSERT_EQ(garage.currentHoveredCar, nullptr);
    garage.ChangeGarage(GarageType::CarStore, true, nullptr);
    EXPECT_EQ(garage.currentGarage, GarageType::MyGarage);
    const auto selected = ext::GetSelectedCar(GarageWorld::Data()->Cars());
    // Stops the test here if nothing was selected, since the next line dereferences the result.
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(*selected->Id(), "Golf") << "the first car of the saved list";
    EXPECT_EQ(GarageWorld::Shown(), "Golf");
}

TEST(GarageManager, ThePlayersGarageWithNoCarSelectedGoesToTheStoreAtOnce) {
    GarageWorld game;
    ASSERT_TRUE(game.booted);
    ext::SetSelectedCar(GarageWorld::Data()->Cars(), "");
    auto& garage = GarageWorld::Garage();
    garage.ChangeGarage(GarageType::MyGarage, true, nullptr);
    // The opposite direction to the tests above: the store still has cars to sell, so one switch
    // is enough and it opens on the first car of the database.
    EXPECT_EQ(garage.currentGarage, GarageType::CarStore);
    EXPECT_EQ(GarageWorld::Shown(), CarDatabase::Instance()->cars.front().ResourcesName());
}
