/*
 * Plays the game modes on their maps through the MapGame fixture and checks how the hub ties a
 * mode's partners together. A test calls Play with a mode and a map, then advances the world by
 * steps or seconds, or invokes a manager's event by hand in place of really parking or drifting.
 * Results are read from the saved data, from the hub and its scene objects, and from the fixture's
 * recorder, which notes the interface calls that were made. The managers are reached through their
 * Instance accessors, and the tests do so only after Play has loaded the map.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Game/DriftManager.h"
#include "Game/GameNotifications.h"
#include "Game/ParkingManager.h"
#include "Game/SpawnPointManager.h"
#include "Game/TrafficManager.h"
#include "Game/WorldEndPanel.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/SettingsData.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "engine/core/Log.h"
#include "engine/kits/TrafficCar.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Mission = DailyMissionsManager::MissionType;

// Distance over the ground plane. Height is left out, so a car a little above or below a spawn
// point still counts as being at it.
float Flat(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Whether the position is one of the free-drive spawn points of the map.
bool AtAFreeDriveSpawnPoint(engine::Vector3 at) {
    for (const auto& p : SpawnPointManager::Instance()->freeDriveSpawnPoints)
        if (Flat(p->position(), at) < 1) return true;
    return false;
}

// The mode and map handed to Play. What to expect is worked out from them in the test body rather
// than stored here.
struct Start {
    GameMode mode;
    Map map;
};
class EveryGame : public ::testing::TestWithParam<Start> {};
}  // namespace

// Runs once for every pair in the list below. A pair added there must fit the branches on
// start.mode, whose default case expects the level start position.
TEST_P(EveryGame, LoadsItsMapWhoseHubSpawnsTheDressedCarAtItsStartAndRunsTheClock) {
    MapGame game;
    const Start start = GetParam();
    ASSERT_TRUE(game.Play(start.mode, start.map));
    EXPECT_EQ(SceneDeterminer::SceneType(), SceneType::Game);
    CarBehaviour* car = game.car();
    // An assertion rather than an expectation, because the lines that follow dereference the car.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject().name(), MapGame::kCarId);
    // Dressed: the saved paint outside a test drive, the factory paint in one.
    const auto& paint = car->CarCustomizationApplier()->bodyMaterial.GetMaterials();
    ASSERT_FALSE(paint.empty());
    const engine::Color drawn = paint[0]->GetColor("_Color");
    const bool savedPaint = std::abs(drawn.r - MapGame::kPaint.r) < 0.01f &&
                            std::abs(drawn.g - MapGame::kPaint.g) < 0.01f &&
                            std::abs(drawn.b - MapGame::kPaint.b) < 0.01f;
    // Comparing the two booleans tests both directions: outside a test drive the saved paint must
    // show, and in one it must not. The factory paint therefore has to differ from kPaint by at
    // least 0.01 in some channel.
    EXPECT_EQ(savedPaint, start.mode != GameMode::TESTDRIVE);
    // The player drives it.
    EXPECT_EQ(engine::VehicleSceneManager::Instance()->activePlayerVehicle.get(), car->CarController());

    // Read before the test steps the world itself; the checks after two seconds measure against
    // it.
    const engine::Vector3 spawned = car->transform().position();
    auto* points = SpawnPointManager::Instance();
    switch (start.mode) {
        case GameMode::FREEDRIVE:
            EXPECT_TRUE(AtAFreeDriveSpawnPoint(spawned));
            break;
        case GameMode::TESTDRIVE:
            // A test drive uses the first point of the free-drive list, not just one of them,
            // hence the tighter check.
            EXPECT_LT(Flat(spawned, points->freeDriveSpawnPoints.front()->position()), 0.5f);
            // Comparing the whole list also proves that the call came once; a second one would
            // make the list longer.
            EXPECT_EQ(game.recorder->testDriveTimes, std::vector<float>{3});
            break;
        default:
            EXPECT_LT(Flat(spawned, MapGame::kLevelStart), 0.5f);
    }
    // City traffic drives in free drive and parking, and is put away for a drift level.
    if (start.map == Map::CITY) {
        EXPECT_EQ(TrafficManager::Instance()->content->activeInHierarchy(), start.mode != GameMode::DRIFT);
    }
    // The partners of every mode are in every map scene, and subscribed.
    EXPECT_TRUE(game.hub().isSubscribedParkingManager);
    EXPECT_TRUE(game.hub().isSubscribedDriftManager);
    EXPECT_TRUE(game.hub().isSubscribedTestDriveInterface);
    EXPECT_TRUE(game.hub().isSubscribedControllerButtons);
    EXPECT_TRUE(game.hub().isSubscribedInGameEventManager);
    EXPECT_TRUE(game.hub().isSubscribedEventFailScreen);
    EXPECT_TRUE(game.hub().isSubscribedMysteryRewardPopup);

    // Two seconds on, the clock has run and the car stands on the map's ground.
    const float clock = game.hub().timePassed;
    game.world.RunFor(2);
    // The difference is used because the clock may already have run during Play.
    EXPECT_NEAR(game.hub().timePassed - clock, 2, 0.05f);
    // Leaves room for the car to settle. With no ground under it, it would have dropped roughly 20
    // in two seconds of normal gravity.
    EXPECT_NEAR(car->transform().position().y, spawned.y, 0.6f);
    EXPECT_LT(Flat(car->transform().position(), spawned), 1.5f);
}

// The prefix is left empty, so the test names begin with the suite's name. Free drive runs on the
// city, mountain and race track maps, the other three modes on one map each.
INSTANTIATE_TEST_SUITE_P(
    , EveryGame,
    ::testing::Values(Start{GameMode::FREEDRIVE, Map::CITY}, Start{GameMode::FREEDRIVE, Map::MOUNTAIN},
                      Start{GameMode::FREEDRIVE, Map::RACETRACK}, Start{GameMode::TESTDRIVE, Map::RACETRACK},
                      Start{GameMode::PARKING, Map::CITY}, Start{GameMode::DRIFT, Map::CITY}));

TEST(MapGames, ACarDrivenOffTheMapIsWarnedAndReturnedToASpawnPoint) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    CarBehaviour& car = *game.car();
    auto& body = *car.Rigidbody();
    game.world.Step();
    // Heading east at speed just short of the border beyond the last block.
    car.transform().SetPositionAndRotation({300, 0.6f, 150}, engine::Quaternion::Euler(0, 90, 0));
    // The body is moved along with the transform, because physics writes the body's pose back and
    // would undo a move of the transform alone.
    body.SetPosition({300, 0.6f, 150});
    // At 25 per second, the 3 second limit below allows about 75 of travel, from x 300 to x 375.
    body.SetVelocity({25, 0, 0});
    auto& panel = *WorldEndPanel::Instance();
    ASSERT_TRUE(game.world.RunUntil([&] { return panel.content->activeSelf(); }, 3));
    // The wait ends as soon as the panel shows; one more step is given before the car's position
    // is read.
    game.world.Step();
    EXPECT_TRUE(AtAFreeDriveSpawnPoint(car.transform().position()));
    // The speed has to go as well: a car that kept its 25 would drive straight on from the spawn
    // point.
    EXPECT_LT(body.velocity().magnitude(), 1);
    // Both sides go through the language table, so the check holds in whichever language is
    // active.
    EXPECT_EQ(GameNotifications::Instance()->messageText->text(),
              LanguageManager::Instance()->GetValue("endOfThisWorld"));
    // The panel goes away 2 s later.
    game.world.RunFor(2.1f);
    EXPECT_FALSE(panel.content->activeSelf());

    // A car that falls out of the world comes back the same way, with its own notice.
    car.transform().SetPosition({0, -150, 0});
    body.SetPosition({0, -150, 0});
    game.world.Step();
    EXPECT_TRUE(AtAFreeDriveSpawnPoint(car.transform().position()));
    // Needed besides the check above, which ignores height: a car still at -150 underneath a spawn
    // point would pass that one.
    EXPECT_GT(car.transform().position().y, -1);
    const std::string fellOut = LanguageManager::Instance()->GetValue("returnToSpawnPoint");
    // If the key had no text, both sides of the comparison below could be the same placeholder and
    // still match.
    EXPECT_NE(fellOut, "NAN") << "the notice has its texts";
    EXPECT_EQ(GameNotifications::Instance()->messageText->text(), fellOut);
}

TEST(MapGames, OutsideFreeDriveAndMultiplayerACarOffTheMapIsWarnedAndStaysWhereItIs) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::TESTDRIVE, Map::RACETRACK));
    CarBehaviour& car = *game.car();
    game.world.Step();
    // Calls the hub's return method directly instead of driving the car over a border.
    game.hub().ReturnToSpawnPoint(nullptr);
    const auto where = car.transform().position();
    game.world.Step();
    EXPECT_LT(Flat(car.transform().position(), where), 0.5f);
    EXPECT_EQ(GameNotifications::Instance()->messageText->text(),
              LanguageManager::Instance()->GetValue("endOfThisWorld"));
}

TEST(MapGames, CityTrafficDrivesTurnsRoundAtTheSpurAndStopsAndRestartsWithTheSetting) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    game.world.Step();
    auto& spawner = *engine::TrafficSpawner::Main();
    // A copy of the list as it is now. The checks after the switch call cars() again, since this
    // copy would still hold the old cars.
    auto cars = spawner.cars();
    ASSERT_GT(cars.size(), 4u);
    // A car on the spur's eastbound lane is turned round by the turner at the road's end.
    engine::TrafficCar* shuttle = nullptr;
    // The loop does not stop at a match, so with several cars on the lane the last one is
    // followed.
    for (auto* c : cars)
        if (c->lane->gameObject().name() == "SpurEast") shuttle = c;
    ASSERT_NE(shuttle, nullptr);
    const engine::Vector3 from = shuttle->transform().position();
    // Allows 40 seconds in steps of a thirtieth, about 1200 steps, and ends as soon as the car's
    // lane is the westbound one.
    ASSERT_TRUE(
        game.world.RunUntil([&] { return shuttle->lane->gameObject().name() == "SpurWest"; }, 40, 1.0f / 30));
    EXPECT_GT(Flat(from, shuttle->transform().position()), 5);
    // The turn did not come from the car's own fallback: it never drove far past the road's end.
    EXPECT_LT(shuttle->transform().position().x, 312);

    // The player switches traffic off in the settings, and on again.
    game.data()->SettingsData()->SetTrafficOn(false);
    SettingsApplier::Instance()->OnChangeTraffic(false);
    game.world.Step();
    // Off means three things together: no cars left, a disabled spawner, and a hidden parent
    // object.
    EXPECT_TRUE(spawner.cars().empty());
    EXPECT_FALSE(spawner.enabled());
    EXPECT_FALSE(spawner.trafficCarsParent->gameObject().activeSelf());
    game.data()->SettingsData()->SetTrafficOn(true);
    SettingsApplier::Instance()->OnChangeTraffic(true);
    game.world.Step();
    // The smaller of the two limits decides. With an amount of 10 and a total of 6, for instance,
    // 6 cars would be expected.
    EXPECT_EQ(spawner.cars().size(), static_cast<size_t>(std::min(spawner.amount, spawner.totalAmount)));
    EXPECT_TRUE(spawner.trafficCarsParent->gameObject().activeSelf());
}

TEST(MapGames, TheRaceTrackHasNoTrafficAndFreeDriveThereShowsNoEventAreas) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::RACETRACK));
    // Main() is null on a map without a spawner, so code shared by the maps has to check it before
    // use.
    EXPECT_EQ(engine::TrafficSpawner::Main(), nullptr);
    EXPECT_FALSE(game.hub().eventAreasParent->gameObject().activeSelf());
    EXPECT_FALSE(game.hub().mysteryRewardsParent->gameObject().activeSelf());
}

namespace {
// Today's missions of the kinds a finished level counts.
void GiveMissions() {
    auto& missions = *DailyMissionsManager::Instance();
    missions.internetActive = true;
    // Reached returns the first mission of a type, so a leftover of the same type would hide the
    // one added here.
    missions.activeMissions.clear();
    // A target of 5 lies above the single count a test causes, so one finished level leaves those
    // missions open. For the timed mission the 12 is a limit in seconds, which the parking test
    // meets exactly.
    for (auto [type, target] :
         {std::pair{Mission::CompleteParkingLevels, 5},
          std::pair{Mission::CompleteAParkingLevelInSeconds, 12},
          std::pair{Mission::CompleteALevelWithoutCrashing, 5},
          std::pair{Mission::CompleteMountainParkingLevels, 5}, std::pair{Mission::CompleteDriftLevels, 5}}) {
        auto mission = std::make_shared<DailyMissionsManager::ActiveMission>();
        mission->mission = std::make_shared<DailyMissionsManager::Mission>(type, std::vector<int>{target});
        mission->targetValue = target;
        missions.activeMissions.push_back(mission);
    }
}

// Gives the count of the first mission of the type. A missing mission gives -1, which cannot be
// mistaken for one that was not counted, at 0.
int Reached(Mission type) {
    for (const auto& m : DailyMissionsManager::Instance()->activeMissions)
        if (m->Type() == type) return m->reachedValue;
    return -1;
}

// The map and the crashes are input; the two flags say which of the extra missions the finished
// level should count.
struct ParkingCase {
    Map map;
    int crashes;
    bool withoutCrashing, mountain;
};
class ParkingFinished : public ::testing::TestWithParam<ParkingCase> {};
}  // namespace

// No parking takes place: the test sets the state a finished level would leave and invokes the
// completion event. The hub has to answer within Invoke, since the checks follow without a step of
// the world.
TEST_P(ParkingFinished, PaysUnlocksCountsTheMissionsGivesExperienceAndShowsTheTime) {
    MapGame game;
    const ParkingCase c = GetParam();
    ASSERT_TRUE(game.Play(GameMode::PARKING, c.map));
    GiveMissions();
    // Taken after Play, like the experience below, so that only the gain from the finished level
    // is measured.
    const int cash = game.data()->Cash();
    const int exp = game.data()->ExpData()->TotalExp();
    auto& parking = *ParkingManager::Instance();
    // The crash count and the clock must be set before Invoke, because the handlers work from them
    // while it runs.
    parking.crashCount = c.crashes;
    game.hub().timePassed = 12.5f;  // halves to even for the mission: 12
    parking.onLevelCompleted.Invoke();

    EXPECT_EQ(game.data()->LevelSystemData()->UnlockedParkingLevelCount(), 1);
    EXPECT_EQ(game.data()->Cash(), cash + 500);
    EXPECT_EQ(game.data()->ExpData()->TotalExp(), exp + 40);
    EXPECT_EQ(Reached(Mission::CompleteParkingLevels), 1);
    // The 12 is not above the limit of 12, so the mission counts. Rounded up to 13, as the result
    // screen does it, it would not, so the two roundings must stay separate.
    EXPECT_EQ(Reached(Mission::CompleteAParkingLevelInSeconds), 1);
    EXPECT_EQ(Reached(Mission::CompleteALevelWithoutCrashing), c.withoutCrashing ? 1 : 0);
    EXPECT_EQ(Reached(Mission::CompleteMountainParkingLevels), c.mountain ? 1 : 0);
    // What the hub reports must match what was paid out above.
    EXPECT_EQ(game.hub().GetLevelReward()->price, 500);
    EXPECT_EQ(game.hub().GetExpReward(), 40);
    EXPECT_FALSE(game.hub().parkingSensor->activeSelf());
    EXPECT_TRUE(game.recorder->Called("closeAllControllerButtons"));
    // 12.5 s on the result screen's clock rounds away from zero.
    EXPECT_EQ(game.recorder->times, std::vector<std::string>{"00:13"});
}

// The cases are opposites, so both flags are tried as true and as false: the city level without a
// crash counts the first extra mission, the mountain level with one crash the second.
INSTANTIATE_TEST_SUITE_P(, ParkingFinished,
                         ::testing::Values(ParkingCase{Map::CITY, 0, true, false},
                                           ParkingCase{Map::MOUNTAIN, 1, false, true}));

TEST(MapGames, AFailedParkingLevelShowsItsReasonOnTheFailScreen) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::PARKING, Map::CITY));
    // These calls belong to the start of the level; the failure further down must close the
    // buttons again.
    EXPECT_TRUE(game.recorder->Called("showParkingInterface"));
    EXPECT_TRUE(game.recorder->Called("openStartKillEngineButton"));
    EXPECT_TRUE(game.recorder->Called("openAllButtons"));
    EXPECT_TRUE(game.hub().parkingSensor->activeSelf());
    ParkingManager::Instance()->onLevelFailed.Invoke("crashed3Times");
    // The reason reaches the fail screen as the same key the manager sent, and just once.
    EXPECT_EQ(game.recorder->reasons, std::vector<std::string>{"crashed3Times"});
    EXPECT_TRUE(game.recorder->Called("closeAllControllerButtons"));
    EXPECT_TRUE(game.recorder->Called("openParkingAndDriftFailScreen"));
}

TEST(MapGames, AFinishedDriftLevelPaysAtOnceAndShowsItsResult1Point2SecondsOfRealTimeLater) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::DRIFT, Map::CITY));
    EXPECT_EQ(game.recorder->scores, std::vector<int>{5000});  // the drift interface's goal
    EXPECT_TRUE(game.recorder->Called("closeStartKillEngineButton"));
    EXPECT_TRUE(game.recorder->Called("openExceptExtraButtons"));
    GiveMissions();
    // Drops the goal of 5000, so that the last comparison sees the result's score alone.
    game.recorder->scores.clear();
    const int cash = game.data()->Cash();
    DriftManager::Instance()->onLevelCompleted.Invoke(7300, "01:05");
    // On a map, too, this flag is what holds the car.
    EXPECT_TRUE(game.car()->CarController()->isGarageScene) << "the car is held still";
    EXPECT_TRUE(game.recorder->Called("closeDriftInterface"));
    // The saved data changes before the wait begins, so the pay does not depend on the result
    // screen being reached.
    EXPECT_EQ(game.data()->LevelSystemData()->UnlockedDriftLevelCount(), 1);
    EXPECT_EQ(game.data()->Cash(), cash + 500);
    EXPECT_EQ(Reached(Mission::CompleteDriftLevels), 1);
    // Real time: the wait ignores a frozen game.
    engine::Time::SetTimeScale(0);
    // This leaves 0.2 of the 1.2 seconds to go; the 0.3 further down brings the total to 1.3, just
    // past the wait.
    game.world.RunFor(1.0f);
    EXPECT_TRUE(game.recorder->times.empty());
    game.world.RunFor(0.3f);
    EXPECT_EQ(game.recorder->scores, std::vector<int>{7300});
    EXPECT_EQ(game.recorder->times, std::vector<std::string>{"01:05"});
    EXPECT_TRUE(game.recorder->Called("closeAllControllerButtons"));
}

TEST(MapGames, ADriftResultStillWaitingWhenTheSceneEndsNeverFires) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::DRIFT, Map::CITY));
    DriftManager::Instance()->onLevelCompleted.Invoke(100, "00:30");
    engine::SceneManager::LoadScene(GameScenes::MainMenu);
    // Two seconds outlast the 1.2 second wait, so a result still pending would come due in the
    // main menu, after its own scene has gone.
    game.world.RunFor(2);
    EXPECT_EQ(SceneDeterminer::SceneType(), SceneType::MainMenu);
}

TEST(MapGames, AFailedDriftLevelHoldsTheCarAndShowsTheFailScreen) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::DRIFT, Map::CITY));
    // Unlike a finished drift level, a failed one shows its screen without a wait: the checks
    // follow directly.
    DriftManager::Instance()->onDriftLevelFailed.Invoke("timeIsUp");
    EXPECT_TRUE(game.car()->CarController()->isGarageScene);
    EXPECT_EQ(game.recorder->reasons, std::vector<std::string>{"timeIsUp"});
    EXPECT_TRUE(game.recorder->Called("openParkingAndDriftFailScreen"));
}

TEST(MapGames, ATestDriveEndsOnceWhenItsTimeIsUp) {
    MapGame game;
    ASSERT_TRUE(game.Play(GameMode::TESTDRIVE, Map::RACETRACK));
    EXPECT_TRUE(game.hub().testDriveIsTiming);
    // The limit is 3 seconds, so the screen must be missing at 2.5 and there at 3.5.
    game.world.RunFor(2.5f);
    EXPECT_FALSE(game.recorder->Called("openTestDriveCompletedscreen"));
    game.world.RunFor(1.0f);
    EXPECT_EQ(game.recorder->Count("openTestDriveCompletedscreen"), 1);
    EXPECT_TRUE(game.recorder->Called("closeAllControllerButtons"));
    // Runs on to 5.5 seconds to catch an end that fires again, hence Count instead of Called.
    game.world.RunFor(2);
    EXPECT_EQ(game.recorder->Count("openTestDriveCompletedscreen"), 1);
}

TEST(MapGames, AFirstFreeDriveShowsTheTutorialPanelUntilItsButtonIsPressed) {
    MapGame game;
    // The two tutorials have a flag each. Both are cleared before Play, because the start of the
    // drive decides by them what to show.
    game.data()->TutorialData()->SetFreeDriveTutorialCompleted(false);
    game.data()->TutorialData()->SetInGameTutorialCompleted(false);
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::MOUNTAIN));
    game.world.Step();
    EXPECT_TRUE(game.hub().FreeDriveTutorialPanel->activeSelf());
    // The buttons are held back while the panel is open; the same check is reversed after the
    // click that closes it.
    EXPECT_FALSE(game.recorder->Called("openAllButtons"));
    // The first drive also asks how to steer, over a hidden driving interface.
    EXPECT_TRUE(engine::GameObject::Find("InGameTutorialCanvas/ControlsPanel") != nullptr);
    // Null stands for hidden here: the same lookup succeeds once the questions are answered.
    EXPECT_FALSE(engine::GameObject::Find("DriveControlsCanvas") != nullptr);
    // Event areas and mystery rewards show off the race track.
    EXPECT_TRUE(game.hub().eventAreasParent->gameObject().activeSelf());
    EXPECT_TRUE(game.hub().mysteryRewardsParent->gameObject().activeSelf());

    // The player answers the first drive's questions; the driving interface comes back.
    for (const char* path : {"InGameTutorialCanvas/ControlsPanel/ArrowsButton",
                             "InGameTutorialCanvas/ControlsPanel/ContinueButton",
                             "InGameTutorialCanvas/GasPedalPanel/NormalButton",
                             "InGameTutorialCanvas/GasPedalPanel/ContinueButton"}) {
        // The order of the paths matters, as the gas pedal panel follows the steering panel, and a
        // step separates the clicks. A click that fails stops the test and names its path.
        ASSERT_TRUE(game.world.Find<engine::ui::Button>(path).Click()) << path;
        game.world.Step();
    }
    EXPECT_TRUE(game.data()->TutorialData()->InGameTutorialCompleted());
    EXPECT_TRUE(engine::GameObject::Find("DriveControlsCanvas") != nullptr);

    // Answering the questions finished only the other tutorial; this panel needs its own button.
    ASSERT_TRUE(
        game.world.Find<engine::ui::Button>("InGameCanvas/FreeDriveTutorialPanel/FreeDriveTutorialButton")
            .Click());
    EXPECT_FALSE(game.hub().FreeDriveTutorialPanel->activeSelf());
    EXPECT_TRUE(game.recorder->Called("openAllButtons"));
    // Free drive leaves the engine button out, while a parking level opens it.
    EXPECT_FALSE(game.recorder->Called("openStartKillEngineButton"));
    EXPECT_TRUE(game.data()->TutorialData()->FreeDriveTutorialCompleted());
}

TEST(MapGames, WithoutASelectedCarTheStartEndsWithItsErrorLine) {
    MapGame game;
    // Once the main menu has started: it selects a car for a player who has none.
    game.world.Step();
    auto data = game.data();
    // Leaves no car selected. This has to happen before Play, since the start looks for the
    // selected car.
    for (const auto& car : *data->Cars()) car->SetIsActive(false);
    // Must exist before Play, or the error line would be logged before anything listens.
    engine::LogCapture log;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is no selected car in save system"));
    // The map still loads, but the start stops early: no car, no buttons and no tutorial panel,
    // even in free drive.
    EXPECT_EQ(game.car(), nullptr);
    EXPECT_FALSE(game.recorder->Called("openAllButtons"));
    EXPECT_FALSE(game.hub().FreeDriveTutorialPanel->activeSelf());
}
