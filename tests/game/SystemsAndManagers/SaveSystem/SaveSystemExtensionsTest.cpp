/*
 * Checks the functions that query and edit a player's record: level unlocks, test drives, cars and
 * their parts, the version history and the repair of old car records. Each test gets a fresh world
 * whose save system holds a new record, changes that record directly or through the functions, and
 * reads it back. Most functions are handed the list they work on, while the repair takes no
 * argument and finds the record through the save system instance. Expected car values are mostly
 * read from the factory catalogue, the same source that unlocking and repair copy from. Where it
 * matters whether a call marks the record as changed, the call is wrapped in RaisesFlag.
 */
#include <gtest/gtest.h>

#include "Car/CarDatabase.h"
#include "Car/CarDefaultSettingsManager.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "Utilities/Extensions.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/SaveSystem/ChangeFlag.h"

namespace {

using namespace SaveSystemDataArchitecture;
namespace ext = SaveSystemExtensions;

// The save system of a test: holds the record the test gives it.
class RecordHolder : public SaveSystem {
public:
    // Puts the test's record in the inherited playerData field. The pointer is shared, so what the
    // repair changes through the save system instance is visible through the fixture's own
    // pointer.
    void Hold(std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data) { playerData = std::move(data); }
};

// Members are initialised in declaration order: the world has to exist before the constructor
// creates an object in it, and record before cars is taken from it.
struct SaveOperations : ::testing::Test {
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record =
        std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    const RecordList<Car>& cars = record->Cars();

    SaveOperations() {
        // The record is handed over before the world's first step, so nothing that runs in that
        // frame sees the save system without it.
        world.scene().CreateObject("SaveSystem").AddComponent<RecordHolder>().Hold(record);
        world.Step();
    }

    // Appends a bare car straight to the list, bypassing UnlockCar. Such a car has no factory
    // paints, suspension numbers or drivetrains, which is how the repair tests imitate an old
    // record. Ids are not checked, so a test can also add the same id twice.
    std::shared_ptr<Car> AddCar(const std::string& id, bool selected = false) {
        auto car = std::make_shared<Car>();
        car->SetId(id);
        car->SetIsActive(selected);
        cars->push_back(car);
        return car;
    }
    // Makes a part that belongs to no car yet; the caller puts it in a list and hands that list to
    // the car.
    template <typename Part>
    static std::shared_ptr<Part> NewPart(const std::string& id, bool fitted) {
        auto part = std::make_shared<Part>();
        part->SetId(id);
        part->SetIsActive(fitted);
        return part;
    }
    // Looks up the catalogue entry that expected values are compared with. An id the catalogue
    // lacks makes Find throw, so use this with known cars.
    static const CarDefaultSettings& Factory(const std::string& id) {
        return CarDefaultSettingsManager::Instance()->Find(id);
    }
};

TEST_F(SaveOperations, LevelsUnlockUpwardsOnly) {
    const auto& levels = record->LevelSystemData();
    levels->SetUnlockedParkingLevelCount(5);
    // The argument is the count to reach, not an amount to add. With 5 unlocked, asking for 3
    // leaves 5 and asking for 7 gives 7, so replaying an early level cannot lock later ones.
    ext::UnlockParkingLevel(levels, 3);
    EXPECT_EQ(levels->UnlockedParkingLevelCount(), 5);
    ext::UnlockParkingLevel(levels, 7);
    EXPECT_EQ(levels->UnlockedParkingLevelCount(), 7);
    // The check includes the count itself: with a count of 7, level 7 is open and level 8 is not.
    EXPECT_TRUE(ext::CheckParkingLevelIsUnlocked(levels, 7));
    EXPECT_FALSE(ext::CheckParkingLevelIsUnlocked(levels, 8));

    // On a fresh record drift level 0 is already open, without any unlock call.
    EXPECT_TRUE(ext::CheckDriftLevelIsUnlocked(levels, 0));
    EXPECT_FALSE(ext::CheckDriftLevelIsUnlocked(levels, 1));
    // The change flag follows a real change of the count: going up to 4 raises it, while asking
    // for 2 afterwards leaves both the count and the flag alone.
    EXPECT_TRUE(RaisesFlag([&] { ext::UnlockDriftLevel(levels, 4); }));
    EXPECT_FALSE(RaisesFlag([&] { ext::UnlockDriftLevel(levels, 2); }));
    EXPECT_EQ(levels->UnlockedDriftLevelCount(), 4);
}

TEST_F(SaveOperations, MysteryRewardsAreFoundPerMap) {
    const auto& events = record->EventSystemData();
    // The indexes are placed crosswise, 4 in the city and 2 in the mountains, so a check that
    // looked in the wrong map's list would fail in both directions.
    events->IndexesOfFoundedMysteryRewardsInCity()->push_back(4);
    events->IndexesOfFoundedMysteryRewardsInMountain()->push_back(2);
    EXPECT_TRUE(ext::IsMysteryIndexFoundedInCity(events, 4));
    EXPECT_FALSE(ext::IsMysteryIndexFoundedInCity(events, 2));
    EXPECT_TRUE(ext::IsMysteryIndexFoundedInMountain(events, 2));
    EXPECT_FALSE(ext::IsMysteryIndexFoundedInMountain(events, 4));
}

TEST_F(SaveOperations, TestDrivesCountDownFromTheCarsLimit) {
    const auto& drives = record->TestDriveCars();
    // Starts at a value the call should not produce, so that reading 3 afterwards proves the
    // output parameter was written. Without a stored record the car's full limit is reported.
    int left = -1;
    EXPECT_TRUE(ext::CanThisCarTesteableForLocalPlayer(drives, "SubaruBRZ", 3, left));
    EXPECT_EQ(left, 3);

    // The first use creates the record at the limit less the drive just taken: 3 - 1 = 2. Later
    // calls find that record by car id and lower it.
    EXPECT_TRUE(RaisesFlag([&] { ext::AddTestCarTimes(drives, "SubaruBRZ", 3); }));
    ASSERT_EQ(drives->size(), 1u);
    EXPECT_EQ(drives->front()->CarId(), "SubaruBRZ");
    EXPECT_EQ(drives->front()->AvailableTestDriveCount(), 2);
    EXPECT_TRUE(ext::CanThisCarTesteableForLocalPlayer(drives, "SubaruBRZ", 3, left));
    EXPECT_EQ(left, 2);

    // Two more drives take the stored count from 2 through 1 to 0, at which point the car can no
    // longer be tested.
    ext::AddTestCarTimes(drives, "SubaruBRZ", 3);
    ext::AddTestCarTimes(drives, "SubaruBRZ", 3);
    EXPECT_FALSE(ext::CanThisCarTesteableForLocalPlayer(drives, "SubaruBRZ", 3, left));
    EXPECT_EQ(left, 0);
    // No lower bound on the stored count, and a record below 0 still reads as none left.
    ext::AddTestCarTimes(drives, "SubaruBRZ", 3);
    EXPECT_EQ(drives->front()->AvailableTestDriveCount(), -1);
    // Set to a wrong value first, so the 0 below shows that the refusal also writes the output,
    // reporting the stored -1 as 0.
    left = 7;
    EXPECT_FALSE(ext::CanThisCarTesteableForLocalPlayer(drives, "SubaruBRZ", 3, left));
    EXPECT_EQ(left, 0);
    // Four drives of one car still make a single record.
    EXPECT_EQ(drives->size(), 1u);
}

TEST_F(SaveOperations, UnlockingACarDressesItInItsFactoryDefaults) {
    // Unlocking adds one car, copies its factory settings into it and raises the change flag.
    EXPECT_TRUE(RaisesFlag([&] { ext::UnlockCar(cars, "SubaruBRZ"); }));
    ASSERT_EQ(cars->size(), 1u);
    const auto& car = cars->front();
    const auto& factory = Factory("SubaruBRZ");
    EXPECT_EQ(car->Id(), "SubaruBRZ");
    // A new car is owned but not selected; selecting it is a separate step through SetSelectedCar.
    EXPECT_FALSE(car->IsActive());
    EXPECT_TRUE(car->BodyMaterialData()->MainColor()->Equals(factory.carPaintColor));
    EXPECT_EQ(car->BodyMaterialData()->Metallic(), factory.carPaintMetallic);
    EXPECT_EQ(car->BodyMaterialData()->Smoothness(), factory.carPaintSmothness);
    EXPECT_TRUE(car->GlassMaterialData()->MainColor()->Equals(factory.glassPaintColor));
    // The glass takes its colour from the factory settings, but its metallic number is expected at
    // -1, unlike the body's, which is copied.
    EXPECT_EQ(car->GlassMaterialData()->Metallic(), -1.0f);
    EXPECT_TRUE(car->NeonMaterialData()->MainColor()->Equals(factory.neonLightColor));
    // The factory wheel is both added to the owned wheels and fitted, so it is the active one and
    // the list holds just that entry.
    EXPECT_EQ(ext::GetActiveWheelOfSpecificCar(cars, "SubaruBRZ"), factory.wheelId);
    EXPECT_EQ(car->Wheels()->size(), 1u);
    EXPECT_TRUE(car->WheelColor()->Equals(factory.wheelColor));
    // Written out rather than read from the catalogue, which also pins the catalogue's spoiler and
    // drivetrain for this car.
    EXPECT_EQ(ext::GetActiveSpoilerOfSpecificCar(car), "spoiler1");
    EXPECT_TRUE(car->SpoilerColor()->Equals(factory.spoilerColor));
    EXPECT_EQ(ext::GetActiveDrivetrainOfSpecificCar(car), "RWD");
    EXPECT_EQ(car->Drivetrains()->size(), 1u);
    // These getters throw when the number is absent, so each comparison also proves that unlocking
    // stored a value.
    EXPECT_EQ(ext::GetFCamberOfSpecificCar(car, "SubaruBRZ"), factory.frontCamber);
    EXPECT_EQ(ext::GetRSuspensionDistanceOfSpecificCar(car, "SubaruBRZ"), factory.rearSuspensionDistance);
    EXPECT_EQ(ext::GetFSuspensionDamperOfSpecificCar(car, "SubaruBRZ"), factory.frontDamper);
    EXPECT_EQ(ext::GetRSuspensionSpringForceOfSpecificCar(car, "SubaruBRZ"), factory.rearSpringForce);
    EXPECT_EQ(car->FinalDriveRatio(), factory.finalDriveRatio);
    EXPECT_EQ(car->GearShiftingThreshold(), factory.gearShiftingThreshold);
    EXPECT_EQ(car->EngineStage(), factory.engineUpgradeState);
    EXPECT_TRUE(car->Stickers()->empty());
}

TEST_F(SaveOperations, ACarWithoutFactorySpoilerGetsNoneButKeepsTheSpoilerColour) {
    ext::UnlockCar(cars, "Golf");
    const auto& car = cars->front();
    // Without a factory spoiler no part is created, not even an empty one. The active spoiler then
    // reads as empty text, not as an error, and the colour is stored all the same for a spoiler
    // fitted later.
    EXPECT_TRUE(car->Spoilers()->empty());
    EXPECT_EQ(ext::GetActiveSpoilerOfSpecificCar(car), "");
    EXPECT_TRUE(car->SpoilerColor()->Equals(Factory("Golf").spoilerColor));
}

TEST_F(SaveOperations, UnlockingAnOwnedOrUnknownCarChangesNothing) {
    ext::UnlockCar(cars, "Golf");
    // A copy of the pointer, so the comparison below can show that the list still holds the same
    // object and not an equal replacement.
    auto owned = cars->front();
    // Marks the car with a value that dressing it again in its factory settings would overwrite.
    owned->SetEngineStage(3);
    EXPECT_FALSE(RaisesFlag([&] { ext::UnlockCar(cars, "Golf"); }));
    ASSERT_EQ(cars->size(), 1u);
    EXPECT_EQ(cars->front(), owned);
    EXPECT_EQ(owned->EngineStage(), 3);

    // Caught by hand because the message is checked as well as the type. The count afterwards
    // shows that a failed factory lookup leaves no half-built car in the list.
    try {
        ext::UnlockCar(cars, "Phantom");
        FAIL() << "an unknown car was unlocked";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CarDefaultSettingsManager.Find: Phantom");
    }
    EXPECT_EQ(cars->size(), 1u);
}

TEST_F(SaveOperations, SelectionIsExactlyTheCarsWithTheId) {
    AddCar("Golf", true);
    // Two cars share an id here on purpose: GetCar returns the first match, and an id has to match
    // as a whole, so "brz" finds nothing.
    auto brz = AddCar("SubaruBRZ");
    auto twin = AddCar("SubaruBRZ");
    EXPECT_EQ(ext::GetSelectedCar(cars)->Id(), "Golf");
    EXPECT_EQ(ext::GetCar(cars, "SubaruBRZ"), brz);
    EXPECT_TRUE(ext::CheckCarIsUnlocked(cars, "SubaruBRZ"));
    EXPECT_FALSE(ext::CheckCarIsUnlocked(cars, "brz"));
    EXPECT_EQ(ext::GetCar(cars, "MercedesA180"), nullptr);

    // Selection rewrites the flag of each car by comparing ids. Both cars with this id become
    // active and the Golf is switched off; GetSelectedCar then returns the first active one.
    ext::SetSelectedCar(cars, "SubaruBRZ");
    EXPECT_EQ(ext::GetSelectedCar(cars), brz);
    EXPECT_TRUE(twin->IsActive());
    EXPECT_FALSE(cars->front()->IsActive());

    // An id that is not owned matches no car, so the rewrite switches every flag off and nothing
    // stays selected. A caller that needs a selected car has to check ownership first.
    ext::SetSelectedCar(cars, "MercedesA180");
    EXPECT_EQ(ext::GetSelectedCar(cars), nullptr);
}

TEST_F(SaveOperations, PartsAreBoughtOnceAndFittedById) {
    ext::UnlockCar(cars, "SubaruBRZ");
    const auto& car = cars->front();

    // A purchase appends the wheel without fitting it. Buying it again finds it in the list and
    // changes nothing, so the list holds two wheels: the factory one and wheel3.
    EXPECT_TRUE(RaisesFlag([&] { ext::UnlockWheelForCar(cars, "SubaruBRZ", "wheel3"); }));
    EXPECT_FALSE(RaisesFlag([&] { ext::UnlockWheelForCar(cars, "SubaruBRZ", "wheel3"); }));
    EXPECT_EQ(car->Wheels()->size(), 2u);
    EXPECT_FALSE(car->Wheels()->back()->IsActive());
    EXPECT_TRUE(ext::CheckWheelIsPurchasedOnSpecificCar(cars, "SubaruBRZ", "wheel3"));
    EXPECT_TRUE(ext::CheckWheelIsPurchasedOnSpecificCar(car, "wheel3"));
    // Asking about a car that is not owned gives false, not an error.
    EXPECT_FALSE(ext::CheckWheelIsPurchasedOnSpecificCar(cars, "Golf", "wheel3"));

    ext::ActivateWheelForCar(cars, "SubaruBRZ", "wheel3");
    EXPECT_EQ(ext::GetActiveWheelOfSpecificCar(car), "wheel3");
    EXPECT_EQ(ext::GetWheelOfSpecificCar(car, "SubaruBRZ"), "wheel3");
    // Fitting works like selecting a car: each wheel's flag becomes the result of an id
    // comparison. No owned wheel matches wheel9, so wheel3 comes off and nothing takes its place.
    ext::ActivateWheelForCar(cars, "SubaruBRZ", "wheel9");
    // The two getters report the same bare state differently, one as empty text and the other as
    // no value, so callers cannot swap them freely.
    EXPECT_EQ(ext::GetActiveWheelOfSpecificCar(car), "");
    EXPECT_EQ(ext::GetWheelOfSpecificCar(car, "SubaruBRZ"), std::nullopt);

    ext::UnlockSpoilerForCar(cars, "SubaruBRZ", "spoiler2");
    EXPECT_TRUE(ext::CheckSpoilerIsPurchasedOnSpecificCar(car, "spoiler2"));
    EXPECT_FALSE(ext::CheckSpoilerIsActiveOnSpecificCar(cars, "SubaruBRZ", "spoiler2"));
    ext::ActivateSpoilerForCar(cars, "SubaruBRZ", "spoiler2");
    EXPECT_TRUE(ext::CheckSpoilerIsActiveOnSpecificCar(cars, "SubaruBRZ", "spoiler2"));
    EXPECT_FALSE(ext::CheckSpoilerIsActiveOnSpecificCar(cars, "SubaruBRZ", "spoiler1"));
    // An id that no part has takes the spoiler off. The parts themselves stay in the list, so
    // spoiler1 still counts as purchased.
    ext::ActivateSpoilerForCar(cars, "SubaruBRZ", "");
    EXPECT_EQ(ext::GetActiveSpoilerOfSpecificCar(cars, "SubaruBRZ"), "");
    EXPECT_TRUE(ext::CheckSpoilerIsPurchasedOnSpecificCar(cars, "SubaruBRZ", "spoiler1"));

    ext::UnlockDrivetrainForCar(cars, "SubaruBRZ", "AWD");
    EXPECT_TRUE(ext::CheckDrivetrainIsPurchasedOnSpecificCar(cars, "SubaruBRZ", "AWD"));
    EXPECT_FALSE(ext::CheckDrivetrainIsActiveOnSpecificCar(car, "AWD"));
    ext::ActivateDrivetrainForCar(cars, "SubaruBRZ", "AWD");
    EXPECT_TRUE(ext::CheckDrivetrainIsActiveOnSpecificCar(cars, "SubaruBRZ", "AWD"));
    EXPECT_FALSE(ext::CheckDrivetrainIsActiveOnSpecificCar(car, "RWD"));
    EXPECT_EQ(ext::GetActiveDrivetrainOfSpecificCar(cars, "SubaruBRZ"), "AWD");
    // Drivetrains can be taken off in the same way, which leaves the car with none fitted until
    // the repair or another activation.
    ext::ActivateDrivetrainForCar(cars, "SubaruBRZ", "");
    EXPECT_EQ(ext::GetActiveDrivetrainOfSpecificCar(car), "");
}

TEST_F(SaveOperations, PartOperationsOnACarNotOwnedDoNothing) {
    ext::UnlockCar(cars, "SubaruBRZ");
    // The three calls share one check, since a single one raising the flag is enough to fail it.
    EXPECT_FALSE(RaisesFlag([&] {
        ext::UnlockWheelForCar(cars, "MercedesA180", "wheel3");
        ext::ActivateSpoilerForCar(cars, "MercedesA180", "spoiler1");
        ext::UnlockDrivetrainForCar(cars, "MercedesA180", "AWD");
    }));
    EXPECT_FALSE(ext::CheckSpoilerIsActiveOnSpecificCar(cars, "MercedesA180", "spoiler1"));
    EXPECT_FALSE(ext::CheckDrivetrainIsPurchasedOnSpecificCar(cars, "MercedesA180", "RWD"));
    EXPECT_EQ(ext::GetActiveWheelOfSpecificCar(cars, "MercedesA180"), "");
    // A null car is accepted here and reads as no wheel, so the result of GetCar can be passed on
    // without a test for null.
    EXPECT_EQ(ext::GetWheelOfSpecificCar(nullptr, "MercedesA180"), std::nullopt);
}

TEST_F(SaveOperations, AnAbsentSuspensionNumberIsAnError) {
    // A bare car has no suspension numbers, as a record from before they existed would not.
    auto old = AddCar("SubaruBRZ");
    old->SetSpoilerColor(std::make_shared<SerializableColor>(engine::Color(0.1f, 0.2f, 0.3f, 1)));
    EXPECT_EQ(ext::GetSpoilerColorOfSpecificCar(old, "SubaruBRZ"), engine::Color(0.1f, 0.2f, 0.3f, 1));
    // An absent number is reported by an exception naming the getter and the car id, instead of a
    // default that would pass for a real setting.
    try {
        ext::GetRCamberOfSpecificCar(old, "SubaruBRZ");
        FAIL() << "an absent camber was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GetRCamberOfSpecificCar: SubaruBRZ");
    }
    EXPECT_THROW(ext::GetFSuspensionSpringForceOfSpecificCar(old, "SubaruBRZ"), std::runtime_error);
    // Setting the one number is enough for its getter to work; the other suspension numbers may
    // stay absent.
    old->SetFSuspensionSpringForce(1200.0f);
    EXPECT_EQ(ext::GetFSuspensionSpringForceOfSpecificCar(old, "SubaruBRZ"), 1200.0f);
}

TEST_F(SaveOperations, TheVersionHistoryKeepsTheLatestTenWithoutRepeats) {
    const auto& versions = record->AppVersionHistory();
    // Fills the history to its limit with "1.1" to "1.10", oldest first.
    for (int i = 1; i <= 10; ++i) ext::AddVersion(versions, "1." + std::to_string(i));
    ASSERT_EQ(versions->size(), 10u);

    // A known version is neither added again nor moved to the end: "1.3" stays at index 2 and
    // "1.10" stays last.
    EXPECT_FALSE(RaisesFlag([&] { ext::AddVersion(versions, "1.3"); }));
    EXPECT_EQ((*versions)[2], "1.3");
    EXPECT_EQ(versions->back(), "1.10");

    // The eleventh distinct version drops the oldest: "1.1" goes, "1.2" moves to the front and
    // "2.0" is last.
    EXPECT_TRUE(RaisesFlag([&] { ext::AddVersion(versions, "2.0"); }));
    ASSERT_EQ(versions->size(), 10u);
    EXPECT_EQ(versions->front(), "1.2");
    EXPECT_EQ(versions->back(), "2.0");
}

// --- The garage refresh ---

struct GarageRefresh : SaveOperations {
    engine::Object subscriber;  // owns the test's handlers
    // Belongs to the object in the world, not to the fixture, and stays null until BuildMenu has
    // run.
    GarageScreen* garage = nullptr;
    int refreshes = 0;

    // Sets up what a refresh depends on: the main menu scene type, a screen manager that lists the
    // garage, and the garage's open state. Call it before unlocking, as the refresh is decided
    // during that call.
    void BuildMenu(bool garageOpen) {
        Initializer::Initialized = true;
        SceneDeterminer::SetSceneType(SceneType::MainMenu);
        {
            // Holds back the components' awakening until this block closes. By then the garage has
            // its content object and the manager its list of screens.
            engine::DeferAwake defer;
            auto& screenObject = world.scene().CreateObject("GarageScreen");
            garage = &screenObject.AddComponent<GarageScreen>();
            garage->content = &screenObject.CreateChild("Content");
            auto& screens = world.scene().CreateObject("ScreenManager").AddComponent<ScreenManager>();
            screens.screens = {garage};
        }
        world.Step();
        // Open state and counter are set after the step, so start-up work in that frame can
        // neither change the state asked for nor add to the count.
        garage->isOpen = garageOpen;
        garage->onUpdateGarageUI.Add(subscriber, [this] { ++refreshes; });
    }
};

TEST_F(GarageRefresh, AnOpenGarageInTheMainMenuIsRefreshedForANewCar) {
    BuildMenu(true);
    ext::UnlockCar(cars, "Golf");
    EXPECT_EQ(refreshes, 1);
    // The second unlock finds the car already owned, adds nothing and therefore does not refresh
    // again: the count stays at 1.
    ext::UnlockCar(cars, "Golf");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(GarageRefresh, AClosedGarageOrAnotherSceneIsNotRefreshed) {
    BuildMenu(false);
    ext::UnlockCar(cars, "Golf");
    EXPECT_EQ(refreshes, 0);

    // Now the garage is open but the scene is not the main menu, so each of the two conditions has
    // been shown to block the refresh by itself.
    garage->isOpen = true;
    SceneDeterminer::SetSceneType(SceneType::Splash);
    ext::UnlockCar(cars, "SubaruBRZ");
    EXPECT_EQ(refreshes, 0);
    // Both cars were added: the conditions govern the refresh, not the unlock.
    EXPECT_EQ(cars->size(), 2u);
}

TEST_F(SaveOperations, UnlockingWithoutAnyScreenManagerStillAddsTheCar) {
    // The scene type says main menu, yet this fixture creates no screen manager, so the unlock has
    // to cope with finding none.
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    ext::UnlockCar(cars, "MercedesA180");
    EXPECT_TRUE(ext::CheckCarIsUnlocked(cars, "MercedesA180"));
}

// --- Repair of old car records ---

TEST_F(SaveOperations, RepairRemovesWithdrawnCarsAndSelectsTheFirstLeft) {
    // The withdrawn car is the selected one, so removing it leaves no selection. Unlocked cars
    // start unselected, which means the repair itself has to select SubaruBRZ, the first one left.
    AddCar("Porsche_Taycan", true);
    ext::UnlockCar(cars, "SubaruBRZ");
    ext::UnlockCar(cars, "MercedesA180");
    const auto& drives = record->TestDriveCars();
    // Test drive records are cleaned by the same rule as cars. AudiR8 stays although the player
    // does not own it, because it has not been withdrawn.
    ext::AddTestCarTimes(drives, "Veneno", 3);
    ext::AddTestCarTimes(drives, "AudiR8", 3);

    ext::UpgradeOldOwnCarsData();
    ASSERT_EQ(cars->size(), 2u);
    EXPECT_EQ(ext::GetSelectedCar(cars)->Id(), "SubaruBRZ");
    EXPECT_FALSE(cars->back()->IsActive());
    ASSERT_EQ(drives->size(), 1u);
    EXPECT_EQ(drives->front()->CarId(), "AudiR8");
}

TEST_F(SaveOperations, RemovingWithdrawnCarsAloneLeavesTheRecordUnmarked) {
    ext::UnlockCar(cars, "SubaruBRZ");
    // A complete and already selected car gives the repair nothing to fill in or select, so the
    // removals are all that could raise the flag.
    ext::SetSelectedCar(cars, "SubaruBRZ");
    // Beside exact names the list has other casing and names with text around them, such as
    // "MyAventador" and "Venenos", so equality with a withdrawn name is not required for removal.
    for (const char* id : {"Aventador", "LamborghiniCountach", "veneno", "Veneno", "Porsche_Taycan",
                           "MyAventador", "Venenos", "XanamerX", "Cayenne_S", ""})
        AddCar(id);
    // Null entries and cars without an id are removed too; they would otherwise be reached by
    // later steps that need an id.
    cars->push_back(nullptr);
    cars->push_back(std::make_shared<Car>());  // a car record without an id
    const auto& drives = record->TestDriveCars();
    ext::AddTestCarTimes(drives, "Porsche_Taycan", 3);
    drives->push_back(nullptr);

    // The list shrinks from 13 entries to 1 and the flag still stays down. Code that relies on the
    // flag will not learn of a repair that did nothing but remove.
    EXPECT_FALSE(RaisesFlag([] { ext::UpgradeOldOwnCarsData(); }));
    ASSERT_EQ(cars->size(), 1u);
    EXPECT_EQ(cars->front()->Id(), "SubaruBRZ");
    EXPECT_TRUE(drives->empty());
}

TEST_F(SaveOperations, CatalogueCarsThatLookWithdrawnAreKept) {
    for (const char* id : {"Old_Porsche_911", "Panamera", "PorscheCayenne"}) {
        // Guards the premise of the test. These ids contain text that withdrawn names also
        // contain, and being in the catalogue is what spares them.
        ASSERT_GE(CarDatabase::Instance()->GetIndexById(id), 0) << id;
        ext::UnlockCar(cars, id);
    }
    ext::UpgradeOldOwnCarsData();
    ASSERT_EQ(cars->size(), 3u);
    EXPECT_EQ(cars->back()->Id(), "PorscheCayenne");
}

TEST_F(SaveOperations, RepairCompletesOldCarsAndGoesOnPastAnUnknownOne) {
    // Placed first on purpose: a repair that stopped at the car without factory settings would
    // leave the McLaren behind it incomplete.
    auto unknown = AddCar("Phantom", true);
    auto old = AddCar("McLaren");
    // Higher than the factory stage, to show that the repair does not lower an upgrade the player
    // has.
    old->SetEngineStage(3);
    ext::UnlockCar(cars, "Golf");
    auto current = cars->back();
    current->SetTurboStage(2);
    // The whole car as text, compared again after the repair to catch a change in any serialised
    // field.
    const std::string currentBefore = Extensions::SerializeSaveSystemObject(*current);

    // Has to exist before the repair runs, or the warning would be missed. The same lookup failure
    // that escapes from UnlockCar as an exception is logged here, and the loop goes on.
    engine::LogCapture log;
    EXPECT_TRUE(RaisesFlag([] { ext::UpgradeOldOwnCarsData(); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CarDefaultSettingsManager.Find: Phantom"));

    // The unknown car stays, untouched and still selected.
    ASSERT_EQ(cars->size(), 3u);
    EXPECT_EQ(cars->front(), unknown);
    EXPECT_TRUE(unknown->IsActive());
    EXPECT_FALSE(unknown->FCamber().has_value());
    EXPECT_TRUE(unknown->Drivetrains()->empty());

    // From here each value the bare McLaren lacked is expected to equal its factory setting.
    const auto& factory = Factory("McLaren");
    EXPECT_TRUE(old->BodyMaterialData()->MainColor()->Equals(factory.carPaintColor));
    EXPECT_EQ(old->BodyMaterialData()->Metallic(), factory.carPaintMetallic);
    EXPECT_TRUE(old->GlassMaterialData()->MainColor()->Equals(factory.glassPaintColor));
    EXPECT_TRUE(old->NeonMaterialData()->MainColor()->Equals(factory.neonLightColor));
    EXPECT_TRUE(old->WheelColor()->Equals(factory.wheelColor));
    EXPECT_TRUE(old->SpoilerColor()->Equals(factory.spoilerColor));
    EXPECT_EQ(ext::GetFCamberOfSpecificCar(old, ""), factory.frontCamber);
    EXPECT_EQ(ext::GetRCamberOfSpecificCar(old, ""), factory.rearCamber);
    EXPECT_EQ(ext::GetFSuspensionDistanceOfSpecificCar(old, ""), factory.frontSuspensionDistance);
    EXPECT_EQ(ext::GetRSuspensionDamperOfSpecificCar(old, ""), factory.rearDamper);
    EXPECT_EQ(ext::GetFSuspensionSpringForceOfSpecificCar(old, ""), factory.frontSpringForce);
    EXPECT_EQ(old->FinalDriveRatio(), factory.finalDriveRatio);
    EXPECT_EQ(old->GearShiftingThreshold(), factory.gearShiftingThreshold);
    EXPECT_EQ(old->EngineStage(), 3);  // above the factory stage: kept
    EXPECT_EQ(old->GearboxStage(), factory.gearBoxUpgradeState);
    EXPECT_EQ(old->BrakesStage(), factory.brakesUpgradeState);
    // The car had no drivetrains, so the factory one was added and fitted.
    EXPECT_EQ(ext::GetActiveDrivetrainOfSpecificCar(old), "RWD");

    // The current car reads the same as before, its factory spoiler colour being invisible.
    EXPECT_EQ(current->TurboStage(), 2);
    // An alpha of 0 makes a paint count as missing, so this colour may be filled in again, but
    // with the same factory value. The text comparison below therefore still holds.
    EXPECT_EQ(current->SpoilerColor()->a, 0.0f);
    EXPECT_EQ(Extensions::SerializeSaveSystemObject(*current), currentBefore);
}

TEST_F(SaveOperations, RepairKeepsVisiblePaintsAndSetNumbers) {
    auto car = AddCar("SubaruBRZ");
    auto paint = std::make_shared<CarMaterialData>();
    // Alpha 0.2 is faint but above 0, so the paint counts as present. The pointers are compared
    // afterwards, which shows that the material object itself was kept.
    paint->SetMainColor(std::make_shared<SerializableColor>(engine::Color(1, 0, 0, 0.2f)));
    car->SetBodyMaterialData(paint);
    car->SetFCamber(-3.0f);
    car->SetFinalDriveRatio(4.1f);
    ext::UpgradeOldOwnCarsData();
    EXPECT_EQ(car->BodyMaterialData(), paint);
    EXPECT_EQ(car->FCamber(), -3.0f);
    EXPECT_EQ(car->FinalDriveRatio(), 4.1f);
    // Transparent paints read as missing.
    paint->MainColor()->SetColor(engine::Color(1, 0, 0, 0));
    // The same red with alpha 0 is now replaced by the factory colour, so alpha alone decides
    // whether a paint is missing.
    ext::UpgradeOldOwnCarsData();
    EXPECT_TRUE(car->BodyMaterialData()->MainColor()->Equals(Factory("SubaruBRZ").carPaintColor));
}

TEST_F(SaveOperations, RepairWithoutASaveSystemDoesNothing) {
    AddCar("Porsche_Taycan");
    // Destruction takes effect with the next step, hence the step and the check for null. The
    // record outlives the save system because the fixture shares it, and its withdrawn car would
    // be gone had the repair reached it.
    engine::Destroy(&SaveSystem::Instance()->gameObject());
    world.Step();
    ASSERT_EQ(SaveSystem::Instance(), nullptr);
    ext::UpgradeOldOwnCarsData();
    EXPECT_EQ(cars->size(), 1u);
}

// Drivetrains of a car whose factory drivetrain is "RWD", as (id, fitted) pairs.
using Drivetrains = std::vector<std::pair<std::string, bool>>;
// The expected side is the complete list in order, so a dropped, added or moved entry fails the
// comparison.
struct DrivetrainCase {
    Drivetrains before;
    Drivetrains after;
};

struct DrivetrainRepair : SaveOperations, ::testing::WithParamInterface<DrivetrainCase> {
    // Turns a car's drivetrains into comparable pairs, showing an entry without an id as "?". It
    // expects no null entries, and it is static so that tests of the other fixture can use it.
    static Drivetrains Read(Car& car) {
        Drivetrains out;
        for (const auto& d : *car.Drivetrains()) out.emplace_back(d->Id().value_or("?"), d->IsActive());
        return out;
    }
};

TEST_P(DrivetrainRepair, LeavesTheFactoryDrivetrainOwnedAndOneFitted) {
    auto car = AddCar("SubaruBRZ");
    auto list = std::make_shared<std::vector<std::shared_ptr<CarDrivetrain>>>();
    for (const auto& [id, fitted] : GetParam().before) list->push_back(NewPart<CarDrivetrain>(id, fitted));
    car->SetDrivetrains(list);
    ext::UpgradeOldOwnCarsData();
    EXPECT_EQ(Read(*car), GetParam().after);
}

// Traces the rule. An empty list gains a fitted RWD. Unknown ids such as X are dropped, fitted or
// not. A missing RWD is appended, unfitted if another drivetrain is in use, as with FWD, and
// fitted if none is. An owned but unfitted RWD is fitted when nothing else is. The last case
// already obeys the rule and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    , DrivetrainRepair,
    ::testing::Values(DrivetrainCase{{}, {{"RWD", true}}},
                      DrivetrainCase{{{"FWD", true}, {"X", false}}, {{"FWD", true}, {"RWD", false}}},
                      DrivetrainCase{{{"RWD", false}}, {{"RWD", true}}},
                      DrivetrainCase{{{"AWD", false}}, {{"AWD", false}, {"RWD", true}}},
                      DrivetrainCase{{{"X", true}}, {{"RWD", true}}},
                      DrivetrainCase{{{"AWD", false}, {"RWD", true}}, {{"AWD", false}, {"RWD", true}}}));

TEST_F(SaveOperations, ACarWithoutFactoryDrivetrainKeepsWhatItHas) {
    // The catalogue asset is loaded afresh for every test world.
    auto& catalogue = CarDefaultSettingsManager::Instance()->carDefaultSettings;
    // A copy, not a reference, since push_back on the same list may move its elements. It also
    // lets one set of settings be entered twice under different ids.
    CarDefaultSettings kart = catalogue.front();
    kart.id = "Kart";
    // With this value unlocking creates no drivetrain at all, rather than one whose id is "NONE".
    kart.drivetrain = "NONE";
    catalogue.push_back(kart);

    ext::UnlockCar(cars, "Kart");
    EXPECT_TRUE(cars->front()->Drivetrains()->empty());

    auto car = AddCar("Kart_Old");
    kart.id = "Kart_Old";
    catalogue.push_back(kart);
    // None is fitted and X is an id the repair otherwise drops. With no factory drivetrain to fall
    // back on, the repair leaves both entries and their flags alone.
    car->SetDrivetrains(std::make_shared<std::vector<std::shared_ptr<CarDrivetrain>>>(
        std::vector{NewPart<CarDrivetrain>("X", false), NewPart<CarDrivetrain>("FWD", false)}));
    ext::UpgradeOldOwnCarsData();
    EXPECT_EQ(DrivetrainRepair::Read(*car), (Drivetrains{{"X", false}, {"FWD", false}}));
    EXPECT_TRUE(cars->front()->Drivetrains()->empty());
}

}  // namespace
