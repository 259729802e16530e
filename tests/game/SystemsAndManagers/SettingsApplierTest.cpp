/*
 * Checks how settings chosen on the settings screen, or found in the save at start, reach the
 * engine: quality, camera, traffic, resolution, controls, assists, units, frame rate and volume.
 * SettingsScene builds a main menu or a game scene, lets the test edit the saved settings before
 * anything wakes, and then steps one frame so the applier acts on them. After that a test calls
 * the screen's Change methods, and the applier, which is subscribed to the screen, carries each
 * change on. Settings tied to the local car need SpawnCar first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Car/CarBehaviour.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Game/SetTrafficSpawnerParent.h"
#include "Game/TrafficManager.h"
#include "Scenes/SettingsWindows.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using Graphics = SettingsPreferences::GraphicsSettings;
using Resolution = SettingsPreferences::Resolution;
using SettingsData = SaveSystemDataArchitecture::SettingsData;

namespace {

// A scene with the settings applier, a settings screen, the game-mode holder and a saved player.
// A game scene also has the hub with the local car, the main camera, the driving controls and the
// traffic of a map.
struct SettingsScene {
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    // Points into data, which keeps it alive; it is null when the scene has no save system.
    SettingsData* settings = nullptr;
    GameModeManager* modes = nullptr;
    SettingsApplier* applier = nullptr;
    SettingsScreen* screen = nullptr;
    // From here down the pointers are filled only in a game scene, so SpawnCar and TrafficRunning
    // must not be called in a main menu.
    InGameManager* hub = nullptr;
    CarBehaviour* car = nullptr;
    VehicleController* controller = nullptr;
    engine::Camera* camera = nullptr;
    MobileDriveButtons* buttons = nullptr;
    engine::TrafficSpawner* spawner = nullptr;
    SetTrafficSpawnerParent* trafficParent = nullptr;
    engine::GameObject* trafficCars = nullptr;
    TrafficManager* traffic = nullptr;

    // The defaults describe a free drive in the city with a save system, which is what a plain
    // SettingsScene gets.
    struct Options {
        SceneType type = SceneType::Game;
        GameMode mode = GameMode::FREEDRIVE;
        Map map = Map::CITY;
        bool withSaveSystem = true;
        int screenWidth = 2340, screenHeight = 1080;
        // Runs on the saved settings before anything starts.
        std::function<void(SettingsData&)> saved;
    };

    SettingsScene() : SettingsScene(Options{}) {}
    explicit SettingsScene(Options o) {
        // This state is static and shared by all scenes of the run, so it is set anew each time,
        // before any object that might read it exists.
        Initializer::Initialized = true;
        engine::Screen::SetResolution(o.screenWidth, o.screenHeight, false);
        // The start-up size is what later resolutions are scaled from, so it must match the size
        // the screen was just given.
        Initializer::OriginalScreenWidth = o.screenWidth;
        Initializer::OriginalScreenHeight = o.screenHeight;
        SceneDeterminer::SetSceneType(o.type);
        auto& scene = world.scene();
        {
            // Nothing wakes until this block closes, so every component finds its fields, the
            // saved settings and the other objects in place.
            engine::DeferAwake wiring;
            if (o.withSaveSystem) {
                data = GivePlayerRecord(scene);
                settings = data->SettingsData().get();
                // The callback edits the record before the applier can read it; without a save
                // system it is not run at all.
                if (o.saved) o.saved(*settings);
            }
            modes = &scene.CreateObject("GameModeManager").AddComponent<GameModeManager>();
            modes->gameMode = o.mode;
            modes->map = o.map;
            applier = &scene.CreateObject("SettingsApplier").AddComponent<SettingsApplier>();

            auto& canvas = scene.CreateObject("Canvas");
            auto& screens = canvas.AddComponent<ScreenManager>();
            // The screen is built differently for a game and for a menu, so the flag must follow
            // the scene type.
            screen = &SettingsWindows::BuildSettingsScreen(canvas, o.type == SceneType::Game);
            screens.screens.push_back(screen);

            if (o.type == SceneType::Game) {
                hub = &scene.CreateObject("InGameManager").AddComponent<InGameManager>();
                auto& carObject = scene.CreateObject("Car");
                controller = &carObject.AddComponent<VehicleController>();
                car = &carObject.AddComponent<CarBehaviour>();
                auto& cameraObject = scene.CreateObject("Main Camera");
                cameraObject.SetTag(engine::Camera::kMainCameraTag);
                camera = &cameraObject.AddComponent<engine::Camera>();
                // None of the presets uses 500, so a test can tell an untouched camera from one
                // the applier has set.
                camera->SetFarClipPlane(500);

                auto& controls = canvas.CreateChild("MobileDriveButtons");
                buttons = &controls.AddComponent<MobileDriveButtons>();
                buttons->normalGasPedalButton =
                    &controls.CreateChild("Gas").AddComponent<engine::ui::Button>();
                buttons->gradualGasPedalSlider =
                    &controls.CreateChild("GradualGas").AddComponent<engine::ui::Slider>();

                auto& trafficSystem = scene.CreateObject("TrafficSystem");
                traffic = &trafficSystem.AddComponent<TrafficManager>();
                // The content is the root above both the spawner and the cars, so switching it off
                // takes all the traffic away together.
                traffic->content = &trafficSystem;
                auto& spawnerObject = trafficSystem.CreateChild("TrafficSpawner");
                spawner = &spawnerObject.AddComponent<engine::TrafficSpawner>();
                trafficCars = &trafficSystem.CreateChild("TrafficCars");
                spawner->trafficCarsParent = &trafficCars->transform();
                trafficParent = &spawnerObject.AddComponent<SetTrafficSpawnerParent>();
            }
        }
        world.Step();  // starts: the applier applies, the screen subscribes and the applier applies again
    }

    // The hub spawns the local car.
    void SpawnCar() {
        // The notification carries no car, so the hub must hold it before the applier is told.
        hub->localVehicleBehaviour = car;
        applier->OnLocalVehicleSpawned();
    }
    // Traffic counts as running only when the cars are shown and the spawner is both enabled and
    // active; any one of these being off makes it false.
    bool TrafficRunning() const {
        return trafficCars->activeSelf() && spawner->enabled() && spawner->isRunning();
    }
};

SettingsScene::Options InGame(GameMode mode, Map map, std::function<void(SettingsData&)> saved = {}) {
    SettingsScene::Options o;
    o.mode = mode;
    o.map = map;
    o.saved = std::move(saved);
    return o;
}

// The mode and map keep their defaults, free drive and city.
SettingsScene::Options InMainMenu(std::function<void(SettingsData&)> saved = {}) {
    SettingsScene::Options o;
    o.type = SceneType::MainMenu;
    o.saved = std::move(saved);
    return o;
}

}  // namespace

TEST(SettingsApplier, LowInACityFreeDriveCutsEverythingAndClosesTheTraffic) {
    SettingsScene s(InGame(GameMode::FREEDRIVE, Map::CITY, [](SettingsData& d) { d.SetTrafficOn(true); }));
    ASSERT_TRUE(s.TrafficRunning());
    // The scene starts at level 6 with traffic running, so the cuts below can come only from the
    // preset chosen next.
    ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 6);

    // The screen lists presets from best to worst: 0 is Ultra, 1 is High and 3 is Low.
    s.screen->ChangeGraphics(3);

    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(engine::VehicleSettings::Instance().useParticleEffects);
    EXPECT_FALSE(engine::VehicleSettings::Instance().useSkidmarks);
    EXPECT_FLOAT_EQ(s.camera->farClipPlane(), 110);
    EXPECT_EQ(s.spawner->amount, 10);
    EXPECT_EQ(s.spawner->totalAmount, 15);
    EXPECT_FALSE(s.trafficCars->activeSelf());
    EXPECT_FALSE(s.spawner->enabled());
    EXPECT_FALSE(s.spawner->isRunning());
    // The change reaches the saved settings too, not just the objects in the scene.
    EXPECT_FALSE(s.settings->TrafficOn());
}

// Each row gives the screen index and all that the preset must set. Index 1, for example, means
// level 5, no particles but skidmarks, a view distance of 140, and traffic amounts of 30 and 37.
TEST(SettingsApplier, EachPresetInACityGameSetsItsRow) {
    struct Row {
        int index;
        int quality;
        bool particles, skidmarks;
        float farClip;
        int amount, total;
    };
    for (const Row& row : {Row{0, 6, true, true, 150, 35, 43}, Row{1, 5, false, true, 140, 30, 37},
                           Row{2, 4, false, true, 130, 20, 25}, Row{3, 0, false, false, 110, 10, 15}}) {
        // A new scene for each row keeps the values of one preset from leaking into the next.
        SettingsScene s(InGame(GameMode::PARKING, Map::CITY, [](SettingsData& d) { d.SetTrafficOn(true); }));
        s.screen->ChangeGraphics(row.index);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), row.quality) << row.index;
        EXPECT_EQ(engine::VehicleSettings::Instance().useParticleEffects, row.particles) << row.index;
        EXPECT_EQ(engine::VehicleSettings::Instance().useSkidmarks, row.skidmarks) << row.index;
        EXPECT_FLOAT_EQ(s.camera->farClipPlane(), row.farClip) << row.index;
        EXPECT_EQ(s.spawner->amount, row.amount) << row.index;
        EXPECT_EQ(s.spawner->totalAmount, row.total) << row.index;
        // Only the lowest preset turns the saved traffic off.
        EXPECT_EQ(s.settings->TrafficOn(), row.index != 3) << row.index;
    }
}

TEST(SettingsApplier, TheQualityLevelIsSwitchedOnlyWhenItDiffers) {
    SettingsScene s(
        InGame(GameMode::PARKING, Map::CITY, [](SettingsData& d) { d.SetGraphic(Graphics::High); }));
    ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    // Counted after start-up, so the switch made for the saved preset is not included. Choosing
    // High again asks for level 5, which is already set, and the count must stand still.
    const int switches = engine::QualitySettings::changeCount();
    s.screen->ChangeGraphics(1);
    EXPECT_EQ(engine::QualitySettings::changeCount(), switches);
}

TEST(SettingsApplier, LowOnTheMountainTurnsTheSavedTrafficOffButLeavesTheAmounts) {
    SettingsScene s(InGame(GameMode::FREEDRIVE, Map::MOUNTAIN, [](SettingsData& d) {
        // Ultra is saved because it is the preset that keeps traffic on the mountain; with High it
        // would be off before the test had done anything.
        d.SetTrafficOn(true);
        d.SetGraphic(Graphics::Ultra);
    }));
    // The amounts are read before the change, since the mountain's own values are not fixed here.
    const int amount = s.spawner->amount, total = s.spawner->totalAmount;
    s.screen->ChangeGraphics(3);
    EXPECT_FALSE(s.settings->TrafficOn());
    EXPECT_EQ(s.spawner->amount, amount);
    EXPECT_EQ(s.spawner->totalAmount, total);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
}

TEST(SettingsApplier, PresetsInDriftMultiplayerOrOnTheRaceTrackOnlyRunTheTrafficCases) {
    struct Case {
        GameMode mode;
        Map map;
    };
    // One case for each reason to skip the preset: the drift mode, the multiplayer mode and the
    // race track. Low is chosen each time, as its effects would be the easiest to see.
    for (const Case& c : {Case{GameMode::DRIFT, Map::CITY}, Case{GameMode::MULTIPLAYER, Map::CITY},
                          Case{GameMode::PARKING, Map::RACETRACK}}) {
        SettingsScene s(InGame(c.mode, c.map, [](SettingsData& d) { d.SetTrafficOn(true); }));
        // The toggle is unlocked by hand first, so finding it locked afterwards proves that the
        // call did something.
        s.screen->trafficToggle->SetInteractable(true);
        s.screen->ChangeGraphics(3);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
        EXPECT_TRUE(engine::VehicleSettings::Instance().useParticleEffects);
        EXPECT_TRUE(engine::VehicleSettings::Instance().useSkidmarks);
        EXPECT_FLOAT_EQ(s.camera->farClipPlane(), 500);
        EXPECT_TRUE(s.settings->TrafficOn());
        EXPECT_FALSE(s.screen->trafficToggle->interactable());  // the traffic cases ran
    }
}

TEST(SettingsApplier, UltraInTheMainMenuSetsOnlyQualityAndParticles) {
    // Starting from Low makes both the level and the particles change when Ultra is chosen.
    SettingsScene s(InMainMenu([](SettingsData& d) { d.SetGraphic(Graphics::Low); }));
    ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    ASSERT_FALSE(engine::VehicleSettings::Instance().useParticleEffects);
    // In a city game Ultra turns skidmarks on, so they are set off here to show that the menu
    // leaves them alone.
    engine::VehicleSettings::Instance().useSkidmarks = false;

    s.screen->ChangeGraphics(0);

    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
    EXPECT_TRUE(engine::VehicleSettings::Instance().useParticleEffects);
    EXPECT_FALSE(engine::VehicleSettings::Instance().useSkidmarks);
    EXPECT_EQ(s.settings->Graphic(), Graphics::Ultra);
}

TEST(SettingsApplier, ResolutionsAreScaledFromTheStartUpScreenSize) {
    // The longer side becomes 1280 for Medium or 720 for Low, and the other side shrinks by the
    // same ratio with its fraction dropped: 1080 * 1280 / 2340 = 590.77 gives 590. If the start-up
    // width is less than the size asked for, the start-up size is used, so 640x360 stays as it is
    // even for Low.
    struct Case {
        int width, height;
        std::vector<int> choices;  // settings-screen indexes, applied in turn
        int expectedWidth, expectedHeight;
    };
    // Screen indexes: 0 Low, 1 Medium, 2 Max.
    for (const Case& c : {
             Case{2400, 1080, {1}, 1280, 576},
             Case{2400, 1080, {0}, 720, 324},
             Case{2340, 1080, {1}, 1280, 590},
             Case{2340, 1080, {0}, 720, 332},
             Case{2340, 1080, {1, 0}, 720, 332},   // Low after Medium does not start from the Medium size
             Case{2340, 1080, {0, 1}, 1280, 590},  // Medium after Low is reached at once
             Case{2340, 1080, {1, 2}, 2340, 1080},
             Case{1440, 1440, {1}, 1280, 1280},
             Case{1080, 2340, {0}, 332, 720},
             Case{1080, 2340, {1}, 1080, 2340},  // narrower than asked: the start-up size
             Case{640, 360, {0}, 640, 360},
         }) {
        // Max is saved so that start-up leaves the screen at its full size and only the listed
        // choices change it.
        SettingsScene::Options o = InMainMenu([](SettingsData& d) { d.SetResolution(Resolution::Max); });
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        SettingsScene s(o);
        // All choices run in one scene, which shows that each is scaled from the start-up size and
        // not from the result before it.
        for (int choice : c.choices) s.screen->ChangeResolution(choice);
        EXPECT_EQ(engine::Screen::width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(engine::Screen::height(), c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST(SettingsApplier, ASavedResolutionOfNoneBecomesMediumAndIsApplied) {
    // No resolution is saved here, so the record still holds None when the applier starts.
    SettingsScene::Options o = InMainMenu();
    o.screenWidth = 2400;
    o.screenHeight = 1080;
    SettingsScene s(o);
    EXPECT_EQ(s.settings->Resolution(), Resolution::Medium);
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 576);
    // The scene itself asked for a window, so full screen shows that the applier set the
    // resolution.
    EXPECT_TRUE(engine::Screen::fullScreen());
}

TEST(SettingsApplier, MaxAtTheStartUpSizeChangesNoResolution) {
    SettingsScene s(InMainMenu([](SettingsData& d) { d.SetResolution(Resolution::Max); }));
    EXPECT_EQ(engine::Screen::width(), 2340);
    // The flag is still the one from the scene's own call; applying a resolution would have turned
    // full screen on, as it does for Medium.
    EXPECT_FALSE(engine::Screen::fullScreen());  // never set again
}

TEST(SettingsApplier, SteeringControlsApplyOnlyInTheGameScene) {
    using Kind = engine::VehicleSettings::MobileController;
    {
        // The block destroys the game world before the menu world is built, so the two never share
        // the static engine settings at the same time.
        SettingsScene game;
        for (auto [index, kind] :
             {std::pair{2, Kind::Gyro}, {1, Kind::TouchScreen}, {0, Kind::SteeringWheel}}) {
            game.screen->ChangeControl(index);
            EXPECT_EQ(engine::VehicleSettings::Instance().mobileController, kind) << index;
        }
    }
    SettingsScene menu(InMainMenu());
    // Joystick is a value that none of the three indexes above selects, so any write by the
    // applier would show.
    engine::VehicleSettings::Instance().mobileController = Kind::Joystick;
    menu.screen->ChangeControl(2);
    EXPECT_EQ(engine::VehicleSettings::Instance().mobileController, Kind::Joystick);
    // The choice is saved from the menu even though it is not applied there.
    EXPECT_EQ(menu.settings->CarControlType(), SettingsPreferences::Control::Tilting);
}

TEST(SettingsApplier, TheGasPedalShowsOnlyTheSavedControl) {
    SettingsScene s;
    // Index 1 is the plain button and index 0 the gradual slider; each choice must also hide the
    // other control.
    s.screen->ChangeGasPedal(1);
    EXPECT_TRUE(s.buttons->normalGasPedalButton->gameObject().activeSelf());
    EXPECT_FALSE(s.buttons->gradualGasPedalSlider->gameObject().activeSelf());
    s.screen->ChangeGasPedal(0);
    EXPECT_FALSE(s.buttons->normalGasPedalButton->gameObject().activeSelf());
    EXPECT_TRUE(s.buttons->gradualGasPedalSlider->gameObject().activeSelf());
}

TEST(SettingsApplier, AssistsReachTheCarAtItsSpawnAndAtOnceWhenChanged) {
    SettingsScene s(InGame(GameMode::PARKING, Map::CITY, [](SettingsData& d) {
        d.SetEspOn(true);
        d.SetAbsOn(false);
    }));
    // The car object exists already, but the hub does not hold it yet, so the saved ESP has not
    // reached it.
    EXPECT_EQ(s.controller->assists, engine::VehicleAssists{});  // no local car yet
    s.SpawnCar();
    EXPECT_TRUE(s.controller->assists.ESP);
    EXPECT_FALSE(s.controller->assists.ABS);

    // No new spawn follows, so these changes must go straight to the car that is already known.
    s.screen->ChangeABS(true);
    s.screen->ChangeTCS(true);
    s.screen->ChangeSteeringHelper(true);
    s.screen->ChangeESP(false);
    // Only ESP, the second value, is off; ABS, TCS and the steering helper were just switched on.
    EXPECT_EQ(s.controller->assists, (engine::VehicleAssists{true, false, true, true}));
}

TEST(SettingsApplier, DriftModeSelectsTheDriftHandlingGloballyAndOnTheLocalCar) {
    SettingsScene s(InGame(GameMode::FREEDRIVE, Map::CITY));
    s.SpawnCar();
    s.screen->ChangeDriftMode(true);
    // Index 2 is the drift handling and 0 the normal one. Both the shared setting and the local
    // car must follow, since the car keeps an index of its own.
    EXPECT_EQ(engine::VehicleSettings::Instance().behaviorSelectedIndex, 2);
    EXPECT_EQ(s.controller->behaviorIndex(), 2);
    // The ABS toggle is locked while drift mode is on and must be released when it ends.
    EXPECT_FALSE(s.screen->ABSToggle->interactable());
    s.screen->ChangeDriftMode(false);
    EXPECT_EQ(engine::VehicleSettings::Instance().behaviorSelectedIndex, 0);
    EXPECT_EQ(s.controller->behaviorIndex(), 0);
    EXPECT_TRUE(s.screen->ABSToggle->interactable());
}

TEST(SettingsApplier, ADriftGameDrivesWithDriftHandlingAndNoAssistsWithoutChangingTheSave) {
    SettingsScene s(InGame(GameMode::DRIFT, Map::CITY, [](SettingsData& d) {
        d.SetAbsOn(true);
        d.SetEspOn(true);
        d.SetTcsOn(true);
        d.SetTrafficOn(true);
    }));
    s.SpawnCar();
    EXPECT_EQ(s.controller->behaviorIndex(), 2);
    // The screen shows the forced values, drift on and ABS off, and locks the drift toggle. The
    // checks on the settings below show that none of this is written to the save, so the player's
    // own choices survive the drift game.
    EXPECT_TRUE(s.screen->driftToggle->isOn());
    EXPECT_FALSE(s.screen->driftToggle->interactable());
    EXPECT_FALSE(s.screen->ABSToggle->isOn());
    EXPECT_FALSE(s.settings->DriftModeOn());
    EXPECT_TRUE(s.settings->AbsOn());
    EXPECT_TRUE(s.settings->TrafficOn());
    EXPECT_FALSE(s.traffic->content->activeSelf());  // no traffic in a drift game
}

TEST(SettingsApplier, TheSavedTrafficFollowsTheSpawnAndTheSwitch) {
    // Traffic is saved as off, so the spawn must leave it closed while the toggle stays free to
    // open it.
    SettingsScene s(InGame(GameMode::PARKING, Map::CITY, [](SettingsData& d) { d.SetTrafficOn(false); }));
    s.SpawnCar();
    EXPECT_FALSE(s.TrafficRunning());
    EXPECT_TRUE(s.screen->trafficToggle->interactable());
    s.screen->ChangeTrafficOn(true);
    EXPECT_TRUE(s.TrafficRunning());
    s.screen->ChangeTrafficOn(false);
    EXPECT_FALSE(s.TrafficRunning());
}

TEST(SettingsApplier, TheMountainKeepsTrafficOnlyForUltra) {
    // Builds the edit for a given preset. The preset is captured by value because the inner
    // function runs after this one has returned.
    auto saved = [](Graphics graphics) {
        return [graphics](SettingsData& d) {
            d.SetTrafficOn(true);
            d.SetGraphic(graphics);
        };
    };
    {
        SettingsScene high(InGame(GameMode::FREEDRIVE, Map::MOUNTAIN, saved(Graphics::High)));
        high.SpawnCar();
        // Below Ultra the toggle is locked and the saved traffic is turned off as well, although
        // it was saved as on.
        EXPECT_FALSE(high.screen->trafficToggle->interactable());
        EXPECT_FALSE(high.settings->TrafficOn());
        EXPECT_FALSE(high.TrafficRunning());
    }

    // With the same map and the same saved traffic, only the preset differs from the block above.
    SettingsScene ultra(InGame(GameMode::FREEDRIVE, Map::MOUNTAIN, saved(Graphics::Ultra)));
    ultra.SpawnCar();
    EXPECT_TRUE(ultra.screen->trafficToggle->interactable());
    EXPECT_TRUE(ultra.settings->TrafficOn());
    EXPECT_TRUE(ultra.TrafficRunning());
}

TEST(SettingsApplier, TheSpeedUnitFollowsTheSettingInAParkingLevel) {
    SettingsScene s(InGame(GameMode::PARKING, Map::CITY));
    // MPH is chosen first and KMH second, so at least one of the two checks needs a real change of
    // unit.
    s.screen->ChangeSpeedUnit(1);
    EXPECT_EQ(engine::VehicleSettings::Instance().units, engine::VehicleSettings::Units::MPH);
    s.screen->ChangeSpeedUnit(0);
    EXPECT_EQ(engine::VehicleSettings::Instance().units, engine::VehicleSettings::Units::KMH);
}

TEST(SettingsApplier, TheMainMenuAppliesTheSavedSpeedUnitAndFrameRate) {
    SettingsScene s(InMainMenu([](SettingsData& d) {
        d.SetSpeedUnitType(SettingsPreferences::SpeedUnit::MPH);
        d.SetFps(30);
    }));
    // Nothing has been chosen on the screen yet, so these values come from the save at start; the
    // frame rate then follows a choice at once.
    EXPECT_EQ(engine::VehicleSettings::Instance().units, engine::VehicleSettings::Units::MPH);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    s.screen->ChangeFPS(60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST(SettingsApplier, AnUnsubscribedScreenIsNoLongerFollowed) {
    SettingsScene s(InMainMenu());
    s.screen->ChangeFPS(30);
    // The first change shows that the applier was listening. After this call the rate must stay at
    // 30, although the screen still accepts 60.
    s.applier->Unsubscribe(*s.screen);
    s.screen->ChangeFPS(60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    // An empty list means that the sound event was let go as well, not just the frame rate one.
    EXPECT_TRUE(s.screen->onChangeSoundState.empty());
}

TEST(SettingsApplier, WithoutASaveSystemNothingIsApplied) {
    SettingsScene::Options o = InMainMenu();
    o.withSaveSystem = false;
    SettingsScene s(o);
    // A rate of -1 means that none was applied, and the screen keeps the size and the window the
    // scene gave it.
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    EXPECT_EQ(engine::Screen::width(), 2340);
    EXPECT_FALSE(engine::Screen::fullScreen());
}

TEST(SettingsApplier, TheGlobalVolumeIsSilentOnlyWhenSoundAndMusicAreBothOff) {
    using engine::audio::AudioListener;
    SettingsScene s(InMainMenu([](SettingsData& d) {
        // Both start off. The steps then go through music alone, neither and sound alone, and only
        // neither gives volume 0.
        d.SetSoundOn(false);
        d.SetMusicOn(false);
    }));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    s.screen->ChangeMusicOn(true);  // sound off, music on
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    s.screen->ChangeMusicOn(false);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    s.screen->ChangeSoundOn(true);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST(SettingsApplier, ChoosingTheStoredSoundOptionAgainRaisesNoEvent) {
    SettingsScene s(InMainMenu([](SettingsData& d) { d.SetSoundOn(true); }));
    int events = 0;
    engine::Object listener;
    // A listener of the test's own counts the events, apart from what the applier does with them.
    s.screen->onChangeSoundState.Add(listener, [&] { ++events; });
    // Sound is already saved as on, so this call must stay silent; switching it off next is a real
    // change and raises exactly one event.
    s.screen->ChangeSoundOn(true);
    EXPECT_EQ(events, 0);
    s.screen->ChangeSoundOn(false);
    EXPECT_EQ(events, 1);
}
