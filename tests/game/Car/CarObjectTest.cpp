/*
 * Runs whole catalogue cars in a test world and checks driving, lights, horn, sleep, garage
 * behaviour and resets. Most tests first boot the game into the city map, because the on-screen
 * controls, the hub and the follow camera they rely on come with it, and only then spawn a car and
 * attach it to them. The garage and reset tests build a bare floor instead and talk to the
 * controller directly. Input goes in through the controls or the controller, simulated time is
 * advanced, and results are read from the controller, lamp materials, audio and scene objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "Car/CarInteriorManager.h"
#include "Car/HornAudio.h"
#include "Car/MaterialPropertyChanger.h"
#include "Car/VehicleController.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Game/MiniMapManager.h"
#include "Game/VehicleCamera.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SettingsData.h"
#include "UI/Game/MobileDriveButtons.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleWheel.h"

namespace {
using engine::Vector3;
constexpr float kStep = 0.02f;

// Compares with the active scene, so it turns true as soon as the new scene is active, even if the
// loader is still busy.
bool InScene(const std::string& name) {
    return engine::SceneManager::GetActiveScene().name() == name;
}

// Boots the game, plays as a guest and opens the city map.
bool EnterTheCity(engine::testing::TestWorld& world) {
    // Registered first, so that the startup scene and later the map can be loaded by name.
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    // Reaching the main menu marks the end of the boot. If it takes more than 30 s the function
    // returns false and the caller's ASSERT ends the test.
    if (!world.RunUntil([] { return SceneDeterminer::SceneType() == SceneType::MainMenu; }, 30)) return false;
    SaveSystem::Instance()->loginInfo->GuestLogin();
    ResetForLoginClassContainer::OnReset();
    // A player past the first drive's tutorial, so the driving controls show at once.
    SaveSystem::PlayerData()->TutorialData()->SetInGameTutorialCompleted(true);
    // Chosen before the scene change, so the mode is already in place while the map loads.
    GameModeManager::Instance()->ChooseMode(GameModeManager::GameMode::FREEDRIVE);
    SceneLoader::Instance()->ChangeScene("Map_City");
    // Both conditions are needed: the map can be the active scene while the loader is still
    // finishing the change.
    return world.RunUntil([] { return InScene("Map_City") && !SceneLoader::Instance()->isChanging(); }, 30);
}

// What the hub does for a free drive: the player's car on the road, followed by the camera.
CarBehaviour& SpawnPlayerCar(const std::string& id) {
    // The top of this box lies at y = 0, and the car is placed 0.05 above it.
    auto& ground = engine::SceneManager::GetActiveScene().CreateObject("Road");
    ground.transform().SetPosition({0, -1, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({2000, 2, 2000});
    engine::GameObject& car =
        CarDatabase::Instance()->Instantiate(id, Vector3{0, 0.05f, 0}, engine::Quaternion::identity());
    auto* behaviour = car.GetComponent<CarBehaviour>();
    // Set by hand, as the car is instantiated here directly and not by the hub.
    InGameManager::Instance()->localVehicleBehaviour = behaviour;
    // Needs a scene that holds a VehicleCamera, so EnterTheCity must have succeeded before this is
    // called.
    auto& camera = *engine::GameObject::Find("VehicleCamera")->GetComponent<VehicleCamera>();
    camera.SetTarget(behaviour->CarController());
    camera.interiorManager = car.GetComponent<CarInteriorManager>();
    return *behaviour;
}

// The player holds the gas pedal of the kind the settings show, or lets go of it.
void Gas(bool held) {
    auto& controls = *MobileDriveButtons::Instance();
    // The setting is read on every call, so a test works with either pedal. A button is pressed or
    // released, while the slider is dragged to 1 or 0.
    if (SaveSystem::PlayerData()->SettingsData()->GasPedalType() == SettingsPreferences::GasPedal::Normal) {
        if (held)
            controls.normalGasPedalButton->PointerDown();
        else
            controls.normalGasPedalButton->PointerUp();
    } else {
        controls.gradualGasPedalSlider->DragTo(held ? 1.0f : 0.0f);
    }
}

// Reads the colour through the property changer for the lamp's first material index, so the lamp
// must have at least one index.
engine::Color Emission(MaterialPickerForRenderer& lamp) {
    return MaterialPropertyChanger::Get().GetColor(lamp.Renderer(), lamp.materialIndexes.front(),
                                                   CarBehaviour::kEmissionColor);
}
}  // namespace

TEST(CarObject, APlayerDrivesACatalogueCarWithTheOnScreenControlsBehindTheFollowCamera) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(EnterTheCity(world));
    CarBehaviour& car = SpawnPlayerCar("Golf");
    VehicleController& controller = *car.CarController();
    world.RunFor(1, kStep);
    EXPECT_TRUE(controller.engineRunning) << "a spawned car runs its engine";
    EXPECT_EQ(car.isMine, true);

    // The controls show the saved kind of gas pedal.
    auto& controls = *MobileDriveButtons::Instance();
    bool normal =
        SaveSystem::PlayerData()->SettingsData()->GasPedalType() == SettingsPreferences::GasPedal::Normal;
    // Exactly one of the two pedals may be visible. This also makes sure that Gas below works the
    // one the player would see.
    ASSERT_EQ(controls.normalGasPedalButton->gameObject().activeInHierarchy(), normal);
    ASSERT_EQ(controls.gradualGasPedalSlider->gameObject().activeInHierarchy(), !normal);
    Gas(true);
    world.RunFor(4, kStep);
    EXPECT_GT(controller.speed, 30);
    EXPECT_GT(controller.transform().position().z, 10);

    // The follow camera is behind the car and looks its way.
    auto& camera = world.Find<VehicleCamera>("VehicleCamera");
    // The car was spawned without rotation and drives towards +z, so car minus camera is positive
    // when the camera trails. A car at z = 50 with the camera at 44 gives 6, which passes.
    Vector3 behind = controller.transform().position() - camera.transform().position();
    EXPECT_GT(behind.z, 3);
    EXPECT_EQ(camera.interiorManager.get(), car.GetComponent<CarInteriorManager>());

    // Braking lights the brake lamps; letting go puts them out.
    Gas(false);
    auto& brake =
        world.Find<engine::ui::Button>("DriveControlsCanvas/MobileDriveButtons/Controls/BrakeButton");
    brake.PointerDown();
    world.RunFor(0.5f, kStep);
    // Checks the controller's state and then the colour of both lamps, so a status that never
    // reaches the materials is caught as well.
    EXPECT_EQ(controller.brakeLightsStatus, VehicleController::BrakeLights::On);
    EXPECT_EQ(Emission(car.leftBrakeLightMaterial), car.brakeLightsOnColor);
    EXPECT_EQ(Emission(car.rightBrakeLightMaterial), car.brakeLightsOnColor);
    world.RunFor(3, kStep);
    brake.PointerUp();
    world.RunFor(0.2f, kStep);
    EXPECT_EQ(controller.brakeLightsStatus, VehicleController::BrakeLights::Off);
    EXPECT_EQ(Emission(car.leftBrakeLightMaterial), (engine::Color{0, 0, 0, 1}));

    // In the first person the car shows its interior, in the third its exterior.
    auto* interior = car.GetComponent<CarInteriorManager>();
    camera.ChangeCamera(VehicleCamera::CameraMode::FPS);
    // The mode change is given one step to show on the car before the models are checked.
    world.Step(kStep);
    EXPECT_TRUE(interior->interior->activeSelf());
    EXPECT_FALSE(interior->exterior->activeSelf());
    camera.ChangeCamera(VehicleCamera::CameraMode::TPS);
    world.Step(kStep);
    EXPECT_FALSE(interior->interior->activeSelf());
    EXPECT_TRUE(interior->exterior->activeSelf());
}

TEST(CarObject, ACarLeftStillSleepsAndItsWheelsRestUntilInputComes) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(EnterTheCity(world));
    CarBehaviour& car = SpawnPlayerCar("CivicSedan");
    VehicleController& controller = *car.CarController();
    world.RunFor(1, kStep);
    // Makes sure the car is awake after a second, so the wait that follows sees it actually fall
    // asleep.
    ASSERT_FALSE(controller.isSleeping);
    ASSERT_TRUE(world.RunUntil([&] { return controller.isSleeping; }, 10));
    EXPECT_GE(controller.sleepCounter, VehicleController::sleepDelay);
    // Asleep, the wheel models are not realigned.
    engine::Transform& wheel = *controller.frontLeftWheel->wheelModel;
    // Moves the model half a unit off its place as a marker. Any realignment would overwrite it,
    // so an unchanged position shows that the wheels are left alone.
    wheel.SetLocalPosition(wheel.localPosition() + Vector3{0, 0.5f, 0});
    Vector3 moved = wheel.localPosition();
    world.RunFor(0.5f, kStep);
    EXPECT_EQ(wheel.localPosition(), moved);

    Gas(true);
    world.RunFor(0.5f, kStep);
    EXPECT_FALSE(controller.isSleeping);
    // The counter starts again from zero, so the car has to stand still for the full delay before
    // it sleeps again.
    EXPECT_EQ(controller.sleepCounter, 0);
    EXPECT_NE(wheel.localPosition(), moved) << "awake, the wheels follow the physics again";
}

// The turn signals blink every 0.4 s, ticking as the lamps go on; switching them off, or the car
// going away, stops them for good.
TEST(CarObject, TurnSignalsBlinkAndTickUntilSwitchedOffAndTheCarTakesThemAlongWhenDestroyed) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(EnterTheCity(world));
    CarBehaviour& car = SpawnPlayerCar("Megane");
    VehicleController& controller = *car.CarController();
    world.RunFor(0.5f, kStep);
    // Counts the history entries for this clip; each comparison adds 1 or 0.
    auto ticks = [] {
        int n = 0;
        for (auto& r : engine::audio::AudioDevice::History()) n += r.clip == "SignalTick";
        return n;
    };
    engine::audio::AudioDevice::ClearHistory();
    controller.ChangeSignalMode(VehicleController::SignalMode::LeftSignal);
    EXPECT_EQ(controller.signalMode, VehicleController::SignalMode::LeftSignal);
    // Checked before any time passes: the mode change itself lights the lamp and gives the first
    // tick.
    EXPECT_EQ(Emission(car.leftSignalMaterial), car.signalOnColor);
    EXPECT_EQ(Emission(car.rightSignalMaterial), car.signalOffColor);
    EXPECT_EQ(ticks(), 1);
    // 0.45 s is just past the first switch at 0.4 s. The next run brings the total to 0.85 s, just
    // past the second at 0.8 s, so each check sits about 0.05 s clear of a switch.
    world.RunFor(0.45f, 1.0f / 60);
    EXPECT_EQ(Emission(car.leftSignalMaterial), car.signalOffColor) << "off after the first step";
    EXPECT_EQ(ticks(), 1);
    world.RunFor(0.4f, 1.0f / 60);
    EXPECT_EQ(Emission(car.leftSignalMaterial), car.signalOnColor);
    EXPECT_EQ(ticks(), 2) << "a tick as the lamps go on";

    controller.ChangeSignalMode(VehicleController::SignalMode::WarningIndicator);
    EXPECT_EQ(Emission(car.rightSignalMaterial), car.signalOnColor);
    // One blink drives both sides in warning mode. Had the left one stayed there would be two, and
    // they would fight over the left lamp.
    EXPECT_EQ(car.signalTweens.size(), 1u) << "the left blink made way";
    controller.ChangeSignalMode(VehicleController::SignalMode::Null);
    EXPECT_TRUE(car.signalTweens.empty());
    // A blink that survived would go off at 0.4 s and on again at 0.8 s, so it would be caught lit
    // at the end of this second.
    world.RunFor(1, 1.0f / 60);
    EXPECT_EQ(Emission(car.leftSignalMaterial), car.signalOffColor);

    controller.ChangeSignalMode(VehicleController::SignalMode::RightSignal);
    // Copied before the car is destroyed, because the car's own list goes with it and the handle
    // is still needed to ask whether the blink lives.
    auto blink = car.signalTweens.front();
    // Cleared after the signal's first tick, so the zero below counts only what sounds after the
    // destruction. The second that follows would include the tick due at 0.8 s.
    engine::audio::AudioDevice::ClearHistory();
    engine::Destroy(&car.gameObject());
    world.RunFor(1, 1.0f / 60);
    EXPECT_FALSE(blink.IsActive());
    EXPECT_EQ(ticks(), 0);
}

TEST(CarObject, TheHornFadesInWhileHeldAndOutWhenLetGo) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(EnterTheCity(world));
    CarBehaviour& car = SpawnPlayerCar("Camaro");
    auto& source = *car.hornAudio->audioSource;
    car.CarController()->ChangeHornStatus(VehicleController::HornStatus::On);
    world.Step(0.05f);
    EXPECT_TRUE(source.isPlaying());
    // The volume rises by 7 per second, so one step of 0.05 s gives 0.35.
    EXPECT_NEAR(source.volume(), 7 * 0.05f, 1e-4f);
    world.RunFor(0.3f, 0.05f);
    // Another 0.3 s would add 2.1, so this checks that the volume stops at 1.
    EXPECT_EQ(source.volume(), 1);
    car.CarController()->ChangeHornStatus(VehicleController::HornStatus::Off);
    world.RunFor(0.1f, 0.05f);
    // Falls at the same rate: 0.1 s takes off 0.7 and leaves 0.3, so the horn is still sounding.
    // The rest is gone after about 0.043 s more, and then the source stops.
    EXPECT_NEAR(source.volume(), 1 - 7 * 0.1f, 1e-4f);
    EXPECT_TRUE(source.isPlaying());
    world.RunFor(0.3f, 0.05f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(CarObject, TheGarageCarStandsWithItsEngineOffAndBrakesHeldAndNoMapAdoptsIt) {
    engine::testing::TestWorld world;
    // Set before the car is instantiated, so that it starts as a garage car.
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    auto& ground = world.scene().CreateObject("Floor");
    ground.transform().SetPosition({0, -1, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({20, 2, 20});
    engine::GameObject& object = CarDatabase::Instance()->Instantiate("AudiR8");
    auto& controller = *object.GetComponent<VehicleController>();
    world.RunFor(1, kStep);
    EXPECT_TRUE(controller.isGarageScene);
    EXPECT_FALSE(controller.engineRunning);
    EXPECT_EQ(controller.brakeInput, 1);
    EXPECT_EQ(controller.handbrakeInput, 1);
    // The first value is the throttle, the same input that sets the car moving in the reset test.
    // Here the brake must stay at 1 in spite of it.
    controller.ApplyPlayerInputs({1, 0, 0});
    world.RunFor(1, kStep);
    EXPECT_EQ(controller.brakeInput, 1) << "held at every frame";
    // The held brake must not light the brake lamps in the garage.
    EXPECT_EQ(controller.brakeLightsStatus, VehicleController::BrakeLights::Off);
    EXPECT_LT(controller.speed, 0.5f);
    EXPECT_FALSE(MiniMapManager::LocalPlayerToAdd) << "a garage car waits for no map";

    // In a game scene a car that comes before the map waits for it, but only while it lives.
    SceneDeterminer::SetSceneType(SceneType::Game);
    engine::GameObject& early = CarDatabase::Instance()->Instantiate("Golf");
    world.Step(kStep);
    // With no map yet, the car leaves its transform in a static slot for the map to pick up later.
    ASSERT_EQ(MiniMapManager::LocalPlayerToAdd.get(), &early.transform());
    // Destroyed before the map exists, so the map must start with no players and must not adopt a
    // dead transform.
    engine::Destroy(&early);
    world.Step(kStep);
    Initializer::Initialized = true;
    auto& mapObject = world.scene().CreateObject("MiniMap");
    auto& map = mapObject.AddComponent<MiniMapManager>();
    // The map's picture and indicator are wired by hand before the next step, since this map is
    // built from bare objects.
    map.texturePackTransform = &engine::ui::RectTransform::Of(mapObject.CreateChild("Picture"));
    map.localPlayerIndicator = &engine::ui::RectTransform::Of(mapObject.CreateChild("LocalPlayer"));
    world.Step(kStep);
    EXPECT_TRUE(map.players.empty());
    // With the map present a new car is added as the local player, and being the only entry it
    // shows that nothing of the earlier car remained.
    engine::GameObject& later = CarDatabase::Instance()->Instantiate("Golf");
    world.Step(kStep);
    ASSERT_EQ(map.players.size(), 1u);
    EXPECT_EQ(map.players[0].playerTransform.get(), &later.transform());
    EXPECT_TRUE(map.players[0].isLocalPlayer);
}

TEST(CarObject, ResetsPutTheCarBackOnItsWheels) {
    engine::testing::TestWorld world;
    auto& ground = world.scene().CreateObject("Road");
    ground.transform().SetPosition({0, -1, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({200, 2, 200});
    engine::GameObject& object =
        CarDatabase::Instance()->Instantiate("GTR", Vector3{0, 0.05f, 0}, engine::Quaternion::identity());
    auto& controller = *object.GetComponent<VehicleController>();
    world.RunFor(0.5f, kStep);
    object.transform().SetRotation(engine::Quaternion::Euler(30, 70, 160));  // tumbled
    // The reset acts at once: height and angles are read before any step, and the car is already
    // level and about 3 above the road.
    controller.ResetCarManual();
    Vector3 angles = object.transform().eulerAngles();
    EXPECT_NEAR(object.transform().position().y, 3, 0.05f);
    EXPECT_NEAR(std::fmod(angles.x + 360, 360), 0, 1e-3f);
    EXPECT_NEAR(std::fmod(angles.z + 360, 360), 0, 1e-3f);
    // A fall of 3 takes under a second at normal gravity, which leaves about two for the
    // suspension to settle.
    world.RunFor(3, kStep);
    EXPECT_NEAR(object.transform().position().y, 0, 0.05f) << "dropped back on its wheels";

    controller.ApplyPlayerInputs({1, 0, 0});
    world.RunFor(2, kStep);
    // Makes sure the car is really moving, otherwise the zeros after the full reset would prove
    // nothing.
    ASSERT_GT(controller.speed, 10);
    controller.ResetCarFull();
    EXPECT_EQ(controller.speed, 0);
    EXPECT_EQ(controller.currentGear, 0);
    EXPECT_EQ(controller.rigid()->velocity(), Vector3{});
    // A body left kinematic would no longer answer to forces, so the car could not be driven after
    // the reset.
    EXPECT_FALSE(controller.rigid()->isKinematic());
}
