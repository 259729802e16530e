#include <gtest/gtest.h>

#include <cmath>

#include "Game/LevelTemplates.h"
#include "Game/ParkingDetector.h"
#include "Game/ParkingManager.h"
#include "UI/Game/ParkingInterface.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/Game/Autopilot.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Status = ParkingManager::ParkingStatus;

// A parking level of the generated content, played from the menus.
struct ParkingGame {
    MapGame game;
    bool started = false;

    explicit ParkingGame(int levelIndex, Map map = Map::CITY) {
        LevelTemplates::Register();  // the real levels, not the hub tests' stand-ins
        started = game.Play(GameMode::PARKING, map, levelIndex);
    }
    ParkingManager& parking() { return *ParkingManager::Instance(); }
    ParkingInterface& hud() { return *ParkingInterface::Instance(); }
    ParkingDetector& detector() { return *game.car()->parkingDetector->GetComponent<ParkingDetector>(); }
    Autopilot Driver() { return Autopilot(*MobileDriveButtons::Instance(), *game.car()); }
};

// Drives into the active bay and stops there; returns once the car stands inside, clear of the
// border lines, and the bay is ready to complete.
bool DriveIntoTheBay(ParkingGame& g, Autopilot& driver, float seconds = 40) {
    driver.Lever(0);
    return g.game.world.RunUntil(
        [&] {
            engine::GameObject* bay = g.parking().GetActiveParkingArea();
            if (!bay) return false;
            if (g.parking().parkingStatus == Status::ParkingCanCompleted) {
                driver.Release();
                return true;
            }
            float ahead = 0, right = 0;
            driver.Relative(bay->transform().position(), ahead, right);
            driver.SteerTowards(bay->transform().position());
            if (ahead < 0.4f) {
                driver.Gas(false);
                driver.Brake(driver.speed() > 0.5f);
            } else {
                driver.KeepSpeed(std::clamp(ahead * 1.5f, 4.0f, 25.0f));
            }
            return false;
        },
        seconds);
}

TEST(ParkingMode, TheAutopilotParksInLevel1WithTheLeverInNeutralAndCompletesIt) {
    ParkingGame g(0);
    ASSERT_TRUE(g.started);
    EXPECT_TRUE(g.hud().content->activeSelf());
    EXPECT_EQ(g.hud().parkingAreaNumberText->text(), "0/1");
    EXPECT_EQ(g.parking().totalParkingAreasInCurrentLevel, 1);
    EXPECT_EQ(g.parking().GetActiveParkingArea()->name(), "ParkingArea_1");
    Autopilot driver = g.Driver();
    ASSERT_TRUE(DriveIntoTheBay(g, driver)) << "status " << static_cast<int>(g.parking().parkingStatus);
    EXPECT_TRUE(g.game.recorder->times.empty()) << "a bay needs the lever in neutral";

    driver.Lever(0.5f);
    ASSERT_TRUE(g.game.world.RunUntil([&] { return !g.game.recorder->times.empty(); }, 2));
    EXPECT_EQ(g.parking().GetActiveParkingArea(), nullptr);
    EXPECT_EQ(g.game.data()->LevelSystemData()->UnlockedParkingLevelCount(), 1);
    EXPECT_EQ(g.parking().crashCount, 0);
    // The lever held in neutral for longer completes the level once.
    g.game.world.RunFor(3);
    EXPECT_EQ(g.game.recorder->times.size(), 1u);
}

TEST(ParkingMode, EachBayOfALevelCountsOnlyWhileTheGameRunsAndTheNextBayStartsClear) {
    ParkingGame g(8);  // level 9: two bays between cones
    ASSERT_TRUE(g.started);
    ASSERT_EQ(g.parking().totalParkingAreasInCurrentLevel, 2);
    EXPECT_EQ(g.hud().parkingAreaNumberText->text(), "0/2");
    Autopilot driver = g.Driver();
    ASSERT_TRUE(DriveIntoTheBay(g, driver));

    // Paused with the lever in neutral: no chain starts or goes on.
    engine::Time::SetTimeScale(0);
    driver.Lever(0.5f);
    g.game.world.RunFor(2);
    EXPECT_EQ(g.parking().parkingAreaIndex, 0);
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(g.game.world.RunUntil([&] { return g.parking().parkingAreaIndex == 1; }, 1.2f));
    EXPECT_EQ(g.hud().parkingAreaNumberText->text(), "1/2");
    // Every flag of the detector is clear when the next bay shows, so it is not locked at
    // ParkBetter by the bay just left.
    const ParkingDetector& d = g.detector();
    EXPECT_FALSE(d.isInside || d.isHittingAll || d.isHitting1 || d.isHitting2 || d.isHitting3 ||
                 d.isHitting4);
    EXPECT_EQ(g.parking().GetActiveParkingArea()->name(), "ParkingArea_2");

    ASSERT_TRUE(DriveIntoTheBay(g, driver));
    driver.Lever(0.5f);
    ASSERT_TRUE(g.game.world.RunUntil([&] { return !g.game.recorder->times.empty(); }, 2));
    EXPECT_EQ(g.parking().crashCount, 0) << "the autopilot passed between the cones";
}

TEST(ParkingMode, ABaySwitchedOffUnderTheCarEndsItsContacts) {
    ParkingGame g(0);
    ASSERT_TRUE(g.started);
    Autopilot driver = g.Driver();
    ASSERT_TRUE(DriveIntoTheBay(g, driver));
    ASSERT_TRUE(g.detector().isInside);
    // The physics reports the exits of the bay's triggers when the bay goes, with no help from
    // the parking manager.
    g.parking().DisableCurrentParkingArea();
    g.game.world.Step();
    EXPECT_FALSE(g.detector().isInside);
    EXPECT_FALSE(g.detector().isHittingAll);
    EXPECT_EQ(g.parking().parkingStatus, Status::NotParking);
}

// Puts the car on the street, on the spawn's height, 15 m from the face of a city building, facing it.
void FaceTheBuilding(CarBehaviour& car) {
    const engine::Vector3 at{4, 0.05f, -86};
    const auto facing = engine::Quaternion::Euler(0, 90, 0);
    auto& body = *car.Rigidbody();
    car.transform().SetPositionAndRotation(at, facing);
    body.SetPosition(at);
    body.SetRotation(facing);
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
}

TEST(ParkingMode, TheThirdCrashFailsTheLevelAndCrashesWithinTheGraceTimeCountOnce) {
    ParkingGame g(0);
    ASSERT_TRUE(g.started);
    Autopilot driver = g.Driver();
    EXPECT_EQ(g.hud().crashCountText->text(), "0/3");
    auto crashInto = [&](int expected, float seconds = 10) {
        FaceTheBuilding(*g.game.car());
        g.game.world.Step();
        driver.Gas(true);
        const bool hit = g.game.world.RunUntil([&] { return g.parking().crashCount == expected; }, seconds);
        driver.Release();
        if (hit) {
            EXPECT_GT(g.game.car()->transform().position().x, 12) << "the car hit the building";
        }
        return hit;
    };
    ASSERT_TRUE(crashInto(1));
    EXPECT_EQ(g.hud().crashCountText->text(), "1/3");
    // Hitting it again within 3 s counts nothing.
    ASSERT_FALSE(crashInto(2, 1.5f));
    EXPECT_EQ(g.parking().crashCount, 1);
    g.game.world.RunFor(3.1f);
    ASSERT_TRUE(crashInto(2));
    EXPECT_EQ(g.hud().crashCountText->text(), "2/3");
    EXPECT_TRUE(g.game.recorder->reasons.empty());
    g.game.world.RunFor(3.1f);
    ASSERT_TRUE(crashInto(3));
    EXPECT_EQ(g.game.recorder->reasons, std::vector<std::string>{"crashed3Times"});
    EXPECT_TRUE(g.game.recorder->Called("openParkingAndDriftFailScreen"));

    // The continue reward sets the count back to 0.
    g.parking().SetCrashCount(0);
    EXPECT_EQ(g.hud().crashCountText->text(), "0/3");
}

TEST(ParkingMode, TheLeverCountsAsNeutralFrom045To055) {
    ParkingGame g(0);
    ASSERT_TRUE(g.started);
    ASSERT_TRUE(g.parking().gearBox);
    for (auto [value, neutral] :
         {std::pair{0.44f, false}, {0.45f, true}, {0.5f, true}, {0.55f, true}, {0.56f, false}}) {
        g.parking().gearBox->SetValue(value);
        EXPECT_EQ(g.parking().IsGearOnParking(), neutral) << value;
    }
}

TEST(ParkingMode, AMissingLevelIsReportedWithItsPath) {
    ParkingGame g(0);
    ASSERT_TRUE(g.started);
    auto& manager = g.parking();
    manager.spawnedLevel = nullptr;
    GameModeManager::Instance()->SetLevelIndex(100);
    try {
        manager.SpawnParkingLevel();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SpawnParkingLevel Null: ParkingLevels/Level_101");
    }
}

}  // namespace
