/*
 * Drives the on-screen car buttons in a real map scene and checks the car, the icons and the
 * button visibility after each kind of press. Every test makes its own DrivingButtons game and
 * starts a mode with Play; the buttons then act on the local car's controller, camera and
 * interior. Blinks, the reset lock and the car lookup need time, so the tests move the world on by
 * steps or seconds before they look. The last tests cover the two limits of that link: no local
 * car at all, and a scene that ends while timers are still running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Car/CarInteriorManager.h"
#include "Car/HornAudio.h"
#include "Game/ParkingManager.h"
#include "Game/VehicleCamera.h"
#include "UI/Game/ControllerButtons.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Signal = VehicleController::SignalMode;
using CameraMode = engine::VehicleCameraBase::CameraMode;

// A player's click on a button, as the touch lands on it.
bool Click(const engine::Ref<engine::Transform>& button) {
    // A missing button gives false instead of a crash, so callers assert on the result. A button
    // that is there must carry a Button component, as that is not checked.
    return button && button->gameObject().GetComponent<engine::ui::Button>()->Click();
}
// Holds the button down until Release; the horn and the bright lights act only between the two.
bool Press(const engine::Ref<engine::Transform>& button) {
    return button && button->gameObject().GetComponent<engine::ui::Button>()->PointerDown();
}
// Has no null check, so call it only after a Press that succeeded.
void Release(const engine::Ref<engine::Transform>& button) {
    button->gameObject().GetComponent<engine::ui::Button>()->PointerUp();
}
// Asks for the whole parent chain: a button that is active itself but sits under a closed set does
// not count as shown.
bool Shown(const engine::Ref<engine::Transform>& t) {
    return t && t->gameObject().activeInHierarchy();
}

// Not a test fixture in the gtest sense: each test makes one as a local, and its world ends at the
// closing brace.
struct DrivingButtons : MapGame {
    ControllerButtons& buttons() { return *ControllerButtons::Instance(); }
    // Needs a local car; car() is null in a multiplayer map without a room.
    VehicleController& controller() { return *car()->CarController(); }
    // The first child holds the set, and its own active flag tells whether the set is open.
    bool SetShown() { return buttons().transform().GetChild(0)->gameObject().activeSelf(); }
};
}  // namespace

TEST(DrivingButtons, SwitchTheCarsEngineLightsHornCameraAndMirrorInAMapScene) {
    DrivingButtons game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    game.world.Step();
    auto& buttons = game.buttons();
    VehicleController& car = game.controller();
    // Free drive opens the whole set and the engine button, with the engine off.
    EXPECT_TRUE(game.SetShown());
    EXPECT_TRUE(Shown(buttons.extraButtonsParent));
    ASSERT_TRUE(Shown(buttons.startKillEngineButton));
    EXPECT_FALSE(car.engineRunning);
    ASSERT_TRUE(Click(buttons.startKillEngineButton));
    EXPECT_TRUE(car.engineRunning);

    ASSERT_TRUE(Click(buttons.headlightButton));
    EXPECT_TRUE(car.lowBeamHeadLightsOn);
    // The icon colour has to follow the car's light in both directions, green for on and white for
    // off.
    EXPECT_EQ(buttons.headlightImage->color(), ControllerButtons::kGreen);
    ASSERT_TRUE(Click(buttons.headlightButton));
    EXPECT_FALSE(car.lowBeamHeadLightsOn);
    EXPECT_EQ(buttons.headlightImage->color(), ControllerButtons::kWhite);

    ASSERT_TRUE(Press(buttons.hornToggle));
    EXPECT_EQ(car.hornStatus, VehicleController::HornStatus::On);
    // The status and the sound are checked apart, since a status of On alone would not prove that
    // the horn is heard.
    EXPECT_TRUE(game.car()->hornAudio->playingHorn);
    Release(buttons.hornToggle);
    EXPECT_EQ(car.hornStatus, VehicleController::HornStatus::Off);
    EXPECT_FALSE(game.car()->hornAudio->playingHorn);

    ASSERT_TRUE(Press(buttons.brightLightButton));
    EXPECT_TRUE(car.highLightsOnLensFlare);
    EXPECT_EQ(buttons.brightLightImage->color(), ControllerButtons::kGreen);
    Release(buttons.brightLightButton);
    EXPECT_FALSE(car.highLightsOnLensFlare);
    EXPECT_EQ(buttons.brightLightImage->color(), ControllerButtons::kWhite);

    // The camera steps through its modes; in the first person the interior shows the mirror
    // button, which switches the rear-view camera.
    VehicleCamera& camera = *game.hub().vehicleCamera;
    ASSERT_EQ(camera.cameraMode, CameraMode::TPS);
    EXPECT_FALSE(Shown(buttons.mirrorButton));
    ASSERT_TRUE(Click(buttons.changeCameraButton));
    EXPECT_EQ(camera.cameraMode, CameraMode::TPSDistanced);
    ASSERT_TRUE(Click(buttons.changeCameraButton));
    // The mirror button follows the camera mode only after a step, so one is run on entering and
    // on leaving the first person. The order of modes is TPS, TPSDistanced, FPS and back to TPS.
    game.world.Step();
    EXPECT_EQ(camera.cameraMode, CameraMode::FPS);
    ASSERT_TRUE(Shown(buttons.mirrorButton));
    auto& interior = *game.car()->GetComponentInChildren<CarInteriorManager>(true);
    ASSERT_TRUE(interior.rearCamera);
    EXPECT_FALSE(interior.rearCamera->activeSelf());
    ASSERT_TRUE(Click(buttons.mirrorButton));
    EXPECT_TRUE(interior.rearCamera->activeSelf());
    ASSERT_TRUE(Click(buttons.mirrorButton));
    EXPECT_FALSE(interior.rearCamera->activeSelf());
    ASSERT_TRUE(Click(buttons.changeCameraButton));
    game.world.Step();
    EXPECT_EQ(camera.cameraMode, CameraMode::TPS);
    EXPECT_FALSE(Shown(buttons.mirrorButton));
}

TEST(DrivingButtons, IndicatorsSignalOneAtATimeAndAFreshBlinkShowsWhiteForTwoSteps) {
    DrivingButtons game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    auto& buttons = game.buttons();
    VehicleController& car = game.controller();
    // Lambdas, so that the colour is read anew at each check while the blink changes it.
    const auto left = [&] { return buttons.leftIndicatorImage->color(); };
    const auto right = [&] { return buttons.rightIndicatorImage->color(); };
    const engine::Color white = ControllerButtons::kWhite, yellow = ControllerButtons::kIndicatorYellow;

    ASSERT_TRUE(Click(buttons.leftIndicatorButton));
    EXPECT_EQ(car.signalMode, Signal::LeftSignal);
    EXPECT_TRUE(buttons.isOpenLeftIndicator);
    EXPECT_EQ(left(), white);
    game.world.RunFor(0.6f);
    EXPECT_EQ(left(), white);
    game.world.RunFor(0.4f);  // 1.0 s: the second step has ended
    EXPECT_EQ(left(), yellow);
    game.world.RunFor(0.4f);
    // 1.4 s in all: the yellow seen at 1.0 s is gone again.
    EXPECT_EQ(left(), white);

    // Left, then right: the car signals right and only the right icon blinks.
    ASSERT_TRUE(Click(buttons.rightIndicatorButton));
    EXPECT_EQ(car.signalMode, Signal::RightSignal);
    EXPECT_FALSE(buttons.isOpenLeftIndicator);
    EXPECT_TRUE(buttons.isOpenRightIndicator);
    // One tween means that the left blink was taken out of the list, not left to run beside the
    // right one.
    EXPECT_EQ(buttons.signalTweens.size(), 1u);
    game.world.RunFor(1.0f);
    EXPECT_EQ(right(), yellow);
    EXPECT_EQ(left(), white);

    // The lit one again: every signal off.
    ASSERT_TRUE(Click(buttons.rightIndicatorButton));
    EXPECT_EQ(car.signalMode, Signal::Null);
    EXPECT_FALSE(buttons.isOpenRightIndicator);
    EXPECT_TRUE(buttons.signalTweens.empty());
    // A running blink would be yellow after one second, as seen above, so white at this moment
    // shows that it has stopped.
    game.world.RunFor(1.0f);
    EXPECT_EQ(right(), white);
    EXPECT_EQ(left(), white);

    // Hazard while left is on.
    ASSERT_TRUE(Click(buttons.leftIndicatorButton));
    ASSERT_TRUE(Click(buttons.warningIndicatorButton));
    EXPECT_EQ(car.signalMode, Signal::WarningIndicator);
    // The hazard signal has its own flag and icon: left is switched off, and its icon stays white
    // while the warning icon blinks.
    EXPECT_FALSE(buttons.isOpenLeftIndicator);
    EXPECT_TRUE(buttons.isOpenWarningIndicator);
    game.world.RunFor(1.0f);
    EXPECT_EQ(buttons.warningIndicatorImage->color(), yellow);
    EXPECT_EQ(left(), white);
}

TEST(DrivingButtons, ResetPutsTheCarUprightAndLocksTheButtonForSixSecondsOfRealTime) {
    DrivingButtons game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    auto& buttons = game.buttons();
    engine::Transform& car = game.car()->transform();
    // The button looks for the car 0.2 s after the start and shows while it is slow.
    EXPECT_FALSE(Shown(buttons.resetCarButton));
    game.world.RunFor(0.3f);
    ASSERT_TRUE(Shown(buttons.resetCarButton));

    // Turned 70 degrees to the side and rolled by 160, so the car lies almost on its roof.
    car.SetRotation(engine::Quaternion::Euler(0, 70, 160));
    const engine::Vector3 before = car.position();
    ASSERT_TRUE(Click(buttons.resetCarButton));
    EXPECT_NEAR(car.position().y, before.y + 3, 0.01f);
    const engine::Vector3 angles = car.eulerAngles();
    // Euler angles may come back as 359.99 for a tiny negative tilt; remainder maps that to -0.01,
    // so the tolerance works on both sides of zero.
    EXPECT_NEAR(std::remainder(angles.x, 360.0f), 0, 0.1f);
    EXPECT_NEAR(std::remainder(angles.z, 360.0f), 0, 0.1f);
    EXPECT_FALSE(Shown(buttons.resetCarButton));
    EXPECT_TRUE(buttons.resetButtonInDelay);

    // A pause does not stretch the lock: it counts real time.
    engine::Time::SetTimeScale(0);
    // The lock began at the click: 5.8 s is still inside the six seconds, and 0.3 s more makes 6.1
    // s. The world counts these seconds although game time stands still.
    game.world.RunFor(5.8f);
    EXPECT_FALSE(Shown(buttons.resetCarButton));
    game.world.RunFor(0.3f);
    EXPECT_TRUE(Shown(buttons.resetCarButton));
    EXPECT_FALSE(buttons.resetButtonInDelay);
    // Game time must run again, or the car could not land and gain speed below.
    engine::Time::SetTimeScale(1);

    // At 5 km/h or more the button goes away. First the car lands from its reset and stands.
    ASSERT_TRUE(
        game.world.RunUntil([&] { return game.controller().speed < 1 && Shown(buttons.resetCarButton); }, 5));
    auto& body = *game.car()->Rigidbody();
    ASSERT_TRUE(game.world.RunUntil(
        [&] {
            // The velocity is written again at each check, so that the ground and the landing
            // cannot slow the car before its speed is measured. 3 m/s is 10.8 km/h, well above the
            // limit of 5.
            body.SetVelocity(car.forward() * 3);
            return game.controller().speed >= 5;
        },
        1));
    // The button reads the speed on its own update, so it needs one more step to hide.
    game.world.Step();
    EXPECT_FALSE(Shown(buttons.resetCarButton));
}

// A mode and what must be seen one step after its start. Where the engine already runs, as in
// drift, there is no button to start it.
struct ModeStart {
    GameMode mode;
    bool extras;
    bool engineButton;
    bool engineRunning;
};
class DrivingButtonsByMode : public ::testing::TestWithParam<ModeStart> {};

TEST_P(DrivingButtonsByMode, OpenAsTheHubStartsTheMode) {
    DrivingButtons game;
    const ModeStart start = GetParam();
    ASSERT_TRUE(game.Play(start.mode, Map::CITY));
    game.world.Step();
    EXPECT_TRUE(game.SetShown());
    EXPECT_EQ(Shown(game.buttons().extraButtonsParent), start.extras);
    EXPECT_EQ(Shown(game.buttons().startKillEngineButton), start.engineButton);
    EXPECT_EQ(game.controller().engineRunning, start.engineRunning);
}

// With an empty prefix the tests are named by the suite alone, with /0 for parking, /1 for drift
// and /2 for the test drive.
INSTANTIATE_TEST_SUITE_P(, DrivingButtonsByMode,
                         ::testing::Values(ModeStart{GameMode::PARKING, true, true, false},
                                           ModeStart{GameMode::DRIFT, false, false, true},
                                           ModeStart{GameMode::TESTDRIVE, true, true, false}));

TEST(DrivingButtons, TheEndOfATestDriveClosesTheSet) {
    DrivingButtons game;
    ASSERT_TRUE(game.Play(GameMode::TESTDRIVE, Map::RACETRACK));
    ASSERT_TRUE(game.SetShown());
    game.world.RunFor(3.5f);  // the fixture's test drive lasts 3 s
    EXPECT_FALSE(game.SetShown());
}

TEST(DrivingButtons, TheParkingStatusPointsTheTutorialArrowsAtTheEngineAndTheGearLever) {
    DrivingButtons game;
    ASSERT_TRUE(game.Play(GameMode::PARKING, Map::CITY));
    game.world.Step();
    auto& buttons = game.buttons();
    // Without this subscription the Invoke calls below would reach nobody, and the arrows would
    // merely keep their state.
    ASSERT_TRUE(ParkingManager::Instance()->isSubscribedControllerButtons);
    using Status = ParkingManager::ParkingStatus;
    struct Case {
        int level;
        Status status;
        bool engineArrow, gearArrow;
    };
    // The cases run in one game, so each must also undo the one before: the third hides the gear
    // arrow that the second showed. The engine arrow belongs to level 0, and the gear arrow to the
    // status in which parking can be completed.
    for (const Case c :
         {Case{0, Status::NotParking, true, false}, Case{0, Status::ParkingCanCompleted, true, true},
          Case{0, Status::ParkBetter, true, false}, Case{4, Status::ParkingCanCompleted, false, true},
          Case{4, Status::SlowDownToPark, false, false}}) {
        ParkingManager::Instance()->openPointer.Invoke(c.level, c.status);
        EXPECT_EQ(Shown(buttons.startKillEngineButtonPointArrow), c.engineArrow) << c.level;
        EXPECT_EQ(Shown(buttons.gearPointArrow), c.gearArrow) << c.level << " " << static_cast<int>(c.status);
        // Only the first level's gear arrow has a scale of its own to check.
        if (c.level == 0 && c.gearArrow) {
            EXPECT_EQ(buttons.gearPointArrow->localScale(), ControllerButtons::kFirstLevelGearArrowScale);
        }
    }
}

TEST(DrivingButtons, WithoutALocalCarTheButtonsOnlyResetTheIndicatorIcons) {
    DrivingButtons game;
    // A multiplayer map without a room: the hub spawns no car.
    ASSERT_TRUE(game.Play(GameMode::MULTIPLAYER, Map::CITY));
    ASSERT_EQ(game.car(), nullptr);
    auto& buttons = game.buttons();
    // Set to yellow beforehand, so that white at the end can only come from the left indicator's
    // handler.
    buttons.leftIndicatorImage->SetColor(ControllerButtons::kIndicatorYellow);
    // The handlers are called directly, whether or not their buttons are on view; each has to
    // return without a car and without switching its flag on.
    buttons.OnClickLeftIndicatorButton();
    buttons.OnClickHeadlightButton();
    buttons.OnClickResetCarButton();
    buttons.OnClickChangeCameraButton();
    buttons.OnClickMirrorButton();
    buttons.OnPointerDownHornButton();
    EXPECT_EQ(buttons.leftIndicatorImage->color(), ControllerButtons::kWhite);
    EXPECT_FALSE(buttons.isOpenLeftIndicator);
    EXPECT_FALSE(buttons.isOpenHeadlight);
    EXPECT_FALSE(buttons.resetButtonInDelay);
    EXPECT_TRUE(buttons.signalTweens.empty());
    // Longer than the 0.2 s after which the buttons look for a car, so the lookup has run and
    // found none.
    game.world.RunFor(0.5f);
    EXPECT_FALSE(buttons.activeCarController);
    EXPECT_FALSE(Shown(buttons.resetCarButton));
}

TEST(DrivingButtons, BlinksAndTheResetLockEndWithTheScene) {
    DrivingButtons game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    // Past the car lookup, so that the reset button is on view and can be clicked.
    game.world.RunFor(0.3f);
    auto& buttons = game.buttons();
    ASSERT_TRUE(Click(buttons.leftIndicatorButton));
    ASSERT_TRUE(Click(buttons.resetCarButton));
    // Copied, because the list belongs to the buttons, which are destroyed with the scene; the
    // copied handles can still be asked whether they are active.
    const std::vector<engine::tween::Tween> blinks = buttons.signalTweens;
    ASSERT_EQ(blinks.size(), 1u);

    SceneLoader::Instance()->ChangeScene(GameScenes::MainMenu);
    // The change of scene takes a while, so the test waits for the menu, for 30 s at most. After
    // this line the buttons reference is dead and must not be used.
    ASSERT_TRUE(game.world.RunUntil([] { return SceneDeterminer::SceneType() == SceneType::MainMenu; }, 30));
    EXPECT_FALSE(blinks[0].IsActive());
    game.world.RunFor(7);  // past the reset lock: nothing calls into the destroyed buttons
    EXPECT_EQ(ControllerButtons::Instance(), nullptr);
}
