/*
 * Checks that a choice on the settings screen is mapped to a stored value, announced, saved, shown
 * and applied. The first two tests call the screen's Change methods in a bare world and read the
 * events and the saved record. The rest boot the game, press widgets by path, and compare the
 * saved record with the engine's settings, the local car and the widget colours. Those tests share
 * a path prefix that switches from the menu's settings to the map's on entering a map, so the
 * order of opening and looking up matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Sound/BackgroundMusic.h"
#include "SystemsAndManagers/ChangeLanguageButton.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/CreditsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/PauseScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"
#include "game/UI/Windows/PlayedGame.h"

using Prefs = SettingsPreferences;

namespace {
// The smallest world in which a SettingsScreen runs: a player record, a canvas with a
// ScreenManager, and the screen. Members are destroyed in reverse order, so the world holding the
// screen goes before the subscriber that its events refer to.
struct Screen {
    engine::Object subscriber;  // owns the test's handlers
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    SettingsScreen* screen = nullptr;

    // The start-up flag and the scene type are global and must be set before the world takes its
    // first step. With Initialized false a ScreenManager sends the scene back to start-up instead
    // of running it.
    explicit Screen(SceneType type) {
        Initializer::Initialized = true;
        SceneDeterminer::SetSceneType(type);
        data = GivePlayerRecord(world.scene());
        auto& canvas = world.scene().CreateObject("Canvas");
        auto& screens = canvas.AddComponent<ScreenManager>();
        screen = &canvas.CreateChild("SettingsScreen").AddComponent<SettingsScreen>();
        // The manager finds windows through this list, not through the object tree, so the screen
        // has to be entered here as well as created under the canvas.
        screens.screens.push_back(screen);
        world.Step();
    }
    // Gives a reference into the live record, so a read after a Change call sees the new value
    // without fetching the data again.
    SaveSystemDataArchitecture::SettingsData& Saved() { return *data->SettingsData(); }
};
}  // namespace

TEST(SettingsScreen, MapsOutOfRangeChoicesAndAnnouncesTheStoredValue) {
    Screen s(SceneType::MainMenu);
    // The handlers store plain ints because the expected values below are the numbers behind the
    // enums. Comparing whole vectors also checks how many announcements were made, not just the
    // last one.
    std::vector<int> graphics, resolutions, controls, pedals;
    s.screen->onChangeGraphicSettings.Add(
        s.subscriber, [&](Prefs::GraphicsSettings g) { graphics.push_back(static_cast<int>(g)); });
    s.screen->onChangeResolution.Add(
        s.subscriber, [&](Prefs::Resolution r) { resolutions.push_back(static_cast<int>(r)); });
    s.screen->onChangeControls.Add(s.subscriber,
                                   [&](Prefs::Control c) { controls.push_back(static_cast<int>(c)); });
    s.screen->onChangeGasPedalType.Add(s.subscriber,
                                       [&](Prefs::GasPedal p) { pedals.push_back(static_cast<int>(p)); });
    // Index 3 passes through, while 7 and -1 both fall back to 2. Two equal results in a row are
    // still announced twice, so these events do not depend on the value having changed.
    for (int index : {7, -1, 3}) s.screen->ChangeGraphics(index);
    // Resolutions are stored one above the index: 0 becomes 1, 1 becomes 2, 2 becomes 3. The
    // out-of-range 5 becomes 2, which is Medium and not the end of the range.
    for (int index : {1, 0, 2, 5}) s.screen->ChangeResolution(index);
    // Controls and pedals keep their index as it is, and out of range falls back to 0: 9 gives
    // control 0 and 4 gives pedal 0.
    for (int index : {2, 1, 0, 9}) s.screen->ChangeControl(index);
    for (int index : {1, 0, 4}) s.screen->ChangeGasPedal(index);
    EXPECT_EQ(graphics, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(resolutions, (std::vector<int>{2, 1, 3, 2}));
    EXPECT_EQ(controls, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(pedals, (std::vector<int>{1, 0, 0}));
    // The last call decides what is saved: graphics index 3 leaves Low, and the fallback for
    // resolution index 5 leaves Medium.
    EXPECT_EQ(s.Saved().Graphic(), Prefs::GraphicsSettings::Low);
    EXPECT_EQ(s.Saved().Resolution(), Prefs::Resolution::Medium);
}

TEST(SettingsScreen, TheSpeedUnitIsAnnouncedOnlyInAGameScene) {
    for (auto [type, announced] : {std::pair{SceneType::MainMenu, 0}, {SceneType::Game, 1}}) {
        // A fresh world for each scene type, since the type has to be in place before the screen
        // is built and the event count has to start from nothing.
        Screen s(type);
        int events = 0;
        s.screen->onChangeSpeedUnit.Add(s.subscriber, [&](Prefs::SpeedUnit) { ++events; });
        // Index 1 is MPH. It is saved in both scenes, but the event count stays 0 in the menu and
        // reaches 1 in the game.
        s.screen->ChangeSpeedUnit(1);
        EXPECT_EQ(s.Saved().SpeedUnitType(), Prefs::SpeedUnit::MPH);
        EXPECT_EQ(events, announced);
    }
}

// ---- The screen as a player uses it, in the booted game

namespace {
using played_game::PlayedGame;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// The main menu and the map scenes hold their settings under different canvases. The prefixes end
// in a slash because the tests append a relative path such as "GraphicsPage/LowButton" directly.
constexpr const char* kMenuSettings = "Canvas/Screens/SettingsScreen/Content/";
constexpr const char* kMapSettings = "SettingsCanvas/Screens/SettingsScreen/Content/";
constexpr const char* kPauseMenu = "GameScreensCanvas/Screens/PauseScreen/Content/Panel/";

// A guest who has played before (tutorial done, the sequel's advertisement seen) at the main menu.
struct SettingsPlay : ::testing::Test {
    PlayedGame game;
    // Put in front of the paths given to Click, Flip and the colour helpers. It starts at the
    // menu's screen; OpenInMap moves it to the map's, and nothing here moves it back.
    std::string base = kMenuSettings;

    // The flags and the preference are written between the boot, which supplies the record, and
    // NextStart, so that the next start finds them in place. A failed boot ends SetUp, and the
    // test framework then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(game.BootAsGuest());
        game.Record()->TutorialData()->SetTutorialCompleted(true);
        // A player who has driven before: the driving buttons, with the pause button, show at once.
        game.Record()->TutorialData()->SetInGameTutorialCompleted(true);
        game.Record()->TutorialData()->SetFreeDriveTutorialCompleted(true);
        engine::Prefs::SetInt(Tremjo2Popup::PreferencesKey, 1);
        game.NextStart();
    }
    // A failed ASSERT leaves this helper but not the test that called it, so a test carries on
    // after a failure here. The same holds for OpenInMap and Tab.
    void OpenFromTheMainScreen() {
        ASSERT_TRUE(game.Click("Canvas/Screens/MainScreen/Content/SettingsButton"));
        ASSERT_TRUE(Screen().isOpen);
    }
    // Ends with the game paused and the map's settings open, reached through the pause menu as a
    // player would. It may be called again from within a map: the speed unit test goes from the
    // city straight to the mountain.
    void OpenInMap(const std::string& scene, Map map, GameMode mode) {
        ASSERT_TRUE(game.EnterMap(scene, map, mode));
        base = kMapSettings;
        // From the pause menu the driving interface's pause button opens.
        ASSERT_TRUE(game.Click("ControllerButtonsCanvas/ControllerButtons/Buttons/PauseButton"));
        ASSERT_TRUE(game.Click(std::string(kPauseMenu) + "SettingsButton"));
        ASSERT_TRUE(Screen().isOpen);
    }
    // Looked up afresh on every call, because entering a map replaces the menu's settings screen
    // with another one. Inside the fixture this name hides the struct Screen above, so Screen() in
    // these tests is a call and not a construction.
    static SettingsScreen& Screen() { return *SettingsScreen::Instance(); }
    bool Click(const std::string& path) { return game.Click(base + path); }
    // The result tells whether the toggle took the press. Tests of locked switches expect false
    // here and then check that the saved value has not moved.
    bool Flip(const std::string& path) { return game.Flip(base + path); }
    // Takes the bare page name: "Graphics" presses "GraphicsTabButton". The pages are reached by a
    // tab press before their widgets are used, except for the controls page, which is open from
    // the start.
    void Tab(const char* tab) { ASSERT_TRUE(Click(std::string(tab) + "TabButton")); }
    engine::Color ButtonColour(const std::string& path) {
        return game.world.Find<engine::ui::Button>(base + path).image()->color();
    }
    engine::Color CaptionColour(const std::string& path) {
        return game.world.Find<engine::ui::Text>(base + path + "/Text").color();
    }
    // Compares with the colour held by the screen itself, so the tests do not depend on which
    // colours the scene gives to chosen buttons.
    bool Selected(const std::string& path) { return ButtonColour(path) == Screen().activeButtonColor; }
    bool Deselected(const std::string& path) { return ButtonColour(path) == Screen().inactiveButtonColor; }
};

// Caption colours, unlike the button colours, are fixed here: white on the chosen option and black
// on the others.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlack{0, 0, 0, 1};
}  // namespace

TEST_F(SettingsPlay, TheMainMenuLeadsToTheSettingsTheCreditsThePrivacyPolicyAndBack) {
    OpenFromTheMainScreen();
    EXPECT_EQ(Screen().activeMenu, SettingsScreen::MenuType::Controls);
    EXPECT_TRUE(Click("CreditsButton"));
    EXPECT_TRUE(CreditsScreen::Instance()->isOpen);
    EXPECT_FALSE(Screen().isOpen);
    // One press goes from the credits to the settings, not to the main screen: the settings were
    // closed by the credits but are the place to return to.
    ASSERT_TRUE(game.Click("Canvas/BackButton"));
    EXPECT_TRUE(Screen().isOpen);
    EXPECT_TRUE(Click("PrivacyPolicyButton"));
    // Must stop the test when the list is empty, since back() on an empty container is undefined.
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), engine::Settings::GetString("privacyPolicyUrl"));
    // The policy opens as a web address and no window takes its place, so the settings are still
    // the active screen and this single press leads to the main screen.
    ASSERT_TRUE(game.Click("Canvas/BackButton"));
    EXPECT_TRUE(MainScreen::Instance()->isOpen);
    EXPECT_FALSE(Screen().isOpen);
}

TEST_F(SettingsPlay, ControlsAreStoredShownAndDriveTheLocalCar) {
    OpenInMap("Map_City", Map::CITY, GameMode::FREEDRIVE);
    // The car the hub put at the free drive's start.
    CarBehaviour* car = InGameManager::Instance()->localVehicleBehaviour.get();
    // The controller is read through this pointer for the whole test, so a missing car has to end
    // the test here.
    ASSERT_NE(car, nullptr);
    auto* controller = car->CarController();
    auto& vehicles = engine::VehicleSettings::Instance();
    using Kind = engine::VehicleSettings::MobileController;

    // Links a button with the saved value and the value the vehicle engine uses. The two enums
    // name the same choice differently: Tilting is applied as Gyro, and Arrows as TouchScreen.
    struct Choice {
        const char* button;
        Prefs::Control stored;
        Kind applied;
    };
    for (Choice choice :
         {Choice{"GyroButton", Prefs::Control::Tilting, Kind::Gyro},
          Choice{"ArrowsButton", Prefs::Control::Arrows, Kind::TouchScreen},
          Choice{"SteeringWheelButton", Prefs::Control::SteeringWheel, Kind::SteeringWheel}}) {
        ASSERT_TRUE(Click(std::string("ControlsPage/") + choice.button)) << choice.button;
        EXPECT_EQ(game.Saved().CarControlType(), choice.stored) << choice.button;
        EXPECT_EQ(vehicles.mobileController, choice.applied) << choice.button;
        // Looks at all three buttons after each press, so a button that stays highlighted from the
        // previous choice fails as well. Turning one side into a std::string makes the comparison
        // one of text and not of pointers.
        for (const char* other : {"GyroButton", "ArrowsButton", "SteeringWheelButton"})
            EXPECT_EQ(Selected(std::string("ControlsPage/") + other), other == std::string(choice.button))
                << other;
    }
    // The drive controls show the gas control of the kind chosen.
    auto& drive = *MobileDriveButtons::Instance();
    for (bool normal : {true, false}) {
        ASSERT_TRUE(Click(normal ? "ControlsPage/NormalGasButton" : "ControlsPage/GradualGasButton"));
        EXPECT_EQ(game.Saved().GasPedalType(), normal ? Prefs::GasPedal::Normal : Prefs::GasPedal::Gradual);
        // Just one of the two pedals may be active. Going to normal first and gradual second shows
        // that each choice also hides the other control.
        EXPECT_EQ(drive.normalGasPedalButton->gameObject().activeSelf(), normal);
        EXPECT_EQ(drive.gradualGasPedalSlider->gameObject().activeSelf(), !normal);
        EXPECT_EQ(Selected("ControlsPage/NormalGasButton"), normal);
        EXPECT_EQ(Selected("ControlsPage/GradualGasButton"), !normal);
    }

    // Drift handling locks the assists until it is switched off again.
    const bool absBefore = game.Saved().AbsOn();
    ASSERT_TRUE(Flip("ControlsPage/DriftToggle"));
    EXPECT_TRUE(game.Saved().DriftModeOn());
    // Drift is behaviour 2 and must arrive in two places: the shared vehicle settings and the car
    // that is already driving.
    EXPECT_EQ(vehicles.behaviorSelectedIndex, 2);
    EXPECT_EQ(controller->behaviorIndex(), 2);
    // The refused press leaves the saved ABS value as it was before drift, so switching drift on
    // does not overwrite the player's own choice.
    EXPECT_FALSE(Flip("ControlsPage/ABSToggle"));
    EXPECT_EQ(game.Saved().AbsOn(), absBefore);
    // Needed for the assist checks that follow as well: with drift still on, their toggles would
    // refuse the press.
    ASSERT_TRUE(Flip("ControlsPage/DriftToggle"));
    EXPECT_FALSE(game.Saved().DriftModeOn());
    EXPECT_EQ(controller->behaviorIndex(), 0);

    // Every assist reaches the car at once.
    struct Assist {
        const char* toggle;
        std::function<bool()> saved;
        std::function<bool()> onCar;
    };
    // The lambdas capture by reference and read at the moment they are called, so the same entry
    // gives the value before and after the flip. The controller stays valid because the test does
    // not leave the map.
    const Assist assists[] = {
        {"ABSToggle", [&] { return game.Saved().AbsOn(); }, [&] { return controller->assists.ABS; }},
        {"ESPToggle", [&] { return game.Saved().EspOn(); }, [&] { return controller->assists.ESP; }},
        {"TCSToggle", [&] { return game.Saved().TcsOn(); }, [&] { return controller->assists.TCS; }},
        {"SteeringHelperToggle", [&] { return game.Saved().SteeringHelperOn(); },
         [&] { return controller->assists.steeringHelper; }},
    };
    // Starts from whatever each assist is set to and expects the opposite in three places: the
    // saved record, the car and the toggle on screen. No default value is assumed.
    for (const Assist& assist : assists) {
        const bool before = assist.saved();
        ASSERT_TRUE(Flip(std::string("ControlsPage/") + assist.toggle)) << assist.toggle;
        EXPECT_EQ(assist.saved(), !before) << assist.toggle;
        EXPECT_EQ(assist.onCar(), !before) << assist.toggle;
        EXPECT_EQ(game.world.Find<engine::ui::Toggle>(base + "ControlsPage/" + assist.toggle).isOn(),
                  !before);
    }

    // The map scene's back button returns to the pause menu, and its resume button to the game.
    ASSERT_TRUE(Click("InGameBackButton"));
    // Leaving the settings does not resume the game. The pause flag stays set until the pause
    // menu's own button is pressed.
    EXPECT_FALSE(Screen().ContentShowing());
    EXPECT_TRUE(PauseScreen::isPaused.get());
    ASSERT_TRUE(game.Click(std::string(kPauseMenu) + "ResumeButton"));
    EXPECT_FALSE(PauseScreen::isPaused.get());
}

TEST_F(SettingsPlay, GraphicsAreStoredShownAndApplied) {
    OpenFromTheMainScreen();
    Tab("Graphics");
    ASSERT_TRUE(Click("GraphicsPage/UltraButton"));
    EXPECT_EQ(game.Saved().Graphic(), Prefs::GraphicsSettings::Ultra);
    // The preset decides two engine settings together: Ultra gives quality level 6 with particle
    // effects, Low gives level 0 without them.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
    EXPECT_TRUE(engine::VehicleSettings::Instance().useParticleEffects);
    EXPECT_TRUE(Selected("GraphicsPage/UltraButton"));
    EXPECT_EQ(CaptionColour("GraphicsPage/UltraButton"), kWhite);
    EXPECT_EQ(CaptionColour("GraphicsPage/LowButton"), kBlack);
    ASSERT_TRUE(Click("GraphicsPage/LowButton"));
    EXPECT_EQ(game.Saved().Graphic(), Prefs::GraphicsSettings::Low);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(engine::VehicleSettings::Instance().useParticleEffects);
    // The press on Low has to repaint both captions. Checking Ultra again shows that the earlier
    // choice lost its white caption.
    EXPECT_EQ(CaptionColour("GraphicsPage/UltraButton"), kBlack);
    EXPECT_EQ(CaptionColour("GraphicsPage/LowButton"), kWhite);

    // 60 comes second so that the result cannot be left over from the 30 press before it.
    for (int fps : {30, 60}) {
        ASSERT_TRUE(Click("GraphicsPage/FPS" + std::to_string(fps) + "Button"));
        EXPECT_EQ(game.Saved().Fps(), fps);
        EXPECT_EQ(engine::Application::targetFrameRate(), fps);
        EXPECT_TRUE(Selected("GraphicsPage/FPS" + std::to_string(fps) + "Button"));
    }

    // The screen size is scaled from the one the device started with.
    const int width = Initializer::OriginalScreenWidth, height = Initializer::OriginalScreenHeight;
    // The low resolution has a fixed width of 720, so a narrower starting screen could not show a
    // reduction. The second condition makes sure that the screen is in landscape.
    ASSERT_GT(width, 720);
    ASSERT_GT(width, height);
    ASSERT_TRUE(Click("GraphicsPage/ResolutionLowButton"));
    EXPECT_EQ(game.Saved().Resolution(), Prefs::Resolution::Low);
    EXPECT_EQ(engine::Screen::width(), 720);
    // The height keeps the original proportions and is cut to a whole number: 1920 by 1080 gives
    // 0.5625 * 720 = 405, and 2340 by 1080 gives about 332.3, so 332. The sum is done in float, in
    // this order, because another order could round differently.
    EXPECT_EQ(engine::Screen::height(), static_cast<int>(static_cast<float>(height) / width * 720.0f));
    EXPECT_TRUE(Selected("GraphicsPage/ResolutionLowButton"));
    ASSERT_TRUE(Click("GraphicsPage/ResolutionMaxButton"));
    EXPECT_EQ(game.Saved().Resolution(), Prefs::Resolution::Max);
    // Max brings back the full size although the screen is 720 wide at this moment. Scaling from
    // the current size would leave it small.
    EXPECT_EQ(engine::Screen::width(), width);
    EXPECT_EQ(engine::Screen::height(), height);
}

TEST_F(SettingsPlay, TheSpeedUnitIsAppliedInAGameAndTheMountainKeepsItsTrafficRule) {
    // In the menu it is stored for the next game only.
    OpenFromTheMainScreen();
    Tab("Gameplay");
    ASSERT_TRUE(Click("GameplayPage/MPHButton"));
    EXPECT_EQ(game.Saved().SpeedUnitType(), Prefs::SpeedUnit::MPH);
    EXPECT_TRUE(Selected("GameplayPage/MPHButton"));
    EXPECT_EQ(CaptionColour("GameplayPage/KMHButton"), kBlack);

    // In a city game the traffic switch takes the traffic off the roads and brings it back.
    game.Saved().SetTrafficOn(true);
    OpenInMap("Map_City", Map::CITY, GameMode::FREEDRIVE);
    // The unit chosen in the menu reaches the vehicle settings once a game has been entered,
    // without another press.
    EXPECT_EQ(engine::VehicleSettings::Instance().units, engine::VehicleSettings::Units::MPH);
    auto* traffic = engine::TrafficSpawner::Main();
    ASSERT_NE(traffic, nullptr);
    // Without cars at this point, the check that the switch empties the road would prove nothing.
    // The record was set to traffic on before the map was entered for the same reason.
    ASSERT_FALSE(traffic->cars().empty());
    Tab("Gameplay");
    ASSERT_TRUE(Flip("GameplayPage/TrafficToggle"));
    EXPECT_FALSE(game.Saved().TrafficOn());
    EXPECT_TRUE(traffic->cars().empty());
    ASSERT_TRUE(Flip("GameplayPage/TrafficToggle"));
    EXPECT_TRUE(game.Saved().TrafficOn());
    EXPECT_FALSE(traffic->cars().empty());

    // A mountain game below the Ultra preset: the traffic is off and its switch locked.
    game.Saved().SetGraphic(Prefs::GraphicsSettings::High);
    OpenInMap("Map_Mountain", Map::MOUNTAIN, GameMode::FREEDRIVE);
    Tab("Gameplay");
    ASSERT_TRUE(Click("GameplayPage/KMHButton"));
    EXPECT_EQ(game.Saved().SpeedUnitType(), Prefs::SpeedUnit::KMH);
    EXPECT_EQ(engine::VehicleSettings::Instance().units, engine::VehicleSettings::Units::KMH);
    // The city left the saved switch on, so entering the mountain has turned it off in the record
    // itself and not just on the road.
    EXPECT_FALSE(game.Saved().TrafficOn());
    EXPECT_FALSE(Flip("GameplayPage/TrafficToggle"));
    EXPECT_FALSE(game.Saved().TrafficOn());
    // Fetched again because the spawner read earlier belonged to the city scene.
    auto* mountainTraffic = engine::TrafficSpawner::Main();
    ASSERT_NE(mountainTraffic, nullptr);
    EXPECT_TRUE(mountainTraffic->cars().empty());

    // With Ultra the player may switch it again.
    Tab("Graphics");
    ASSERT_TRUE(Click("GraphicsPage/UltraButton"));
    Tab("Gameplay");
    // Choosing Ultra unlocks the switch but does not put the traffic back: this flip ends at on,
    // so the saved value was still off before it.
    ASSERT_TRUE(Flip("GameplayPage/TrafficToggle"));
    EXPECT_TRUE(game.Saved().TrafficOn());
    EXPECT_TRUE(game.world.Find<engine::ui::Toggle>(base + "GameplayPage/TrafficToggle").isOn());
    EXPECT_FALSE(mountainTraffic->cars().empty());
}

TEST_F(SettingsPlay, ALanguageButtonSwitchesStoresAndRedrawsWithoutARestart) {
    OpenFromTheMainScreen();
    // Holds on to the screen that is open now. If it still refers to an object at the end, the
    // language change redrew this screen and did not rebuild the scene.
    engine::Ref<SettingsScreen> screen(&Screen());
    Tab("Language");
    ASSERT_TRUE(Click("LanguagePage/GermanButton"));
    EXPECT_EQ(LanguageManager::Instance()->selectedLanguage, LanguageType::German);
    // The choice is kept twice, in the player's record and in the device preferences, both times
    // as the language's name.
    EXPECT_EQ(game.Saved().SelectedLanguage(), std::optional<std::string>("German"));
    EXPECT_EQ(engine::Prefs::GetString(LanguageManager::PreferencesKey), "German");
    EXPECT_EQ(game.world.Find<engine::ui::Text>(base + "Title").text(), "Einstellungen");
    // Language buttons are painted with the colours of their own ChangeLanguageButton component,
    // so the fixture's Selected, which compares with the screen's colour, does not fit here.
    auto colour = [&](const char* button) {
        return game.world.Find<engine::ui::Button>(base + "LanguagePage/" + button).image()->color();
    };
    const auto& german = *game.world.Find<engine::ui::Button>(base + "LanguagePage/GermanButton")
                              .GetComponent<ChangeLanguageButton>();
    EXPECT_EQ(colour("GermanButton"), german.activatedColor);
    EXPECT_EQ(colour("EnglishButton"), german.inactivatedColor);
    EXPECT_TRUE(screen);
    EXPECT_TRUE(PlayedGame::InMainMenu());
}

TEST_F(SettingsPlay, SoundAndMusicAreStoredShownAndSilenceTheGame) {
    OpenFromTheMainScreen();
    engine::Object listener;
    int soundEvents = 0;
    Screen().onChangeSoundState.Add(&listener, [&] { ++soundEvents; });
    auto* music = engine::GameObject::Find("BackgroundMusic")->GetComponent<BackgroundMusic>();
    ASSERT_TRUE(music->audioSource->isPlaying());
    Tab("Music");

    ASSERT_TRUE(Click("MusicPage/MusicOffButton"));
    // The music is checked after the game has run on for a while, whereas the listener volume
    // below is read straight after a press.
    game.Run(2);
    EXPECT_FALSE(game.Saved().MusicOn());
    EXPECT_FALSE(music->audioSource->isPlaying());
    // Music alone is off, so the game's volume stays at 1. It drops to 0 below when the sound goes
    // off too, and returns to 1 once the music is back on while the sound is still off.
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(Selected("MusicPage/MusicOffButton"));
    EXPECT_EQ(CaptionColour("MusicPage/MusicOnButton"), kBlack);

    ASSERT_TRUE(Click("MusicPage/SoundOffButton"));
    EXPECT_FALSE(game.Saved().SoundOn());
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0.0f);
    EXPECT_EQ(soundEvents, 1);
    // The option already stored changes nothing.
    ASSERT_TRUE(Click("MusicPage/SoundOffButton"));
    EXPECT_EQ(soundEvents, 1);

    ASSERT_TRUE(Click("MusicPage/MusicOnButton"));
    game.Run(2);
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1.0f);
    // The handler writes to a local counter, and the fixture's game outlives the test body. Left
    // in place, a later event would reach a listener and a counter that no longer exist.
    Screen().onChangeSoundState.Remove(&listener);
}

TEST_F(SettingsPlay, AGuestSyncsFromTheMenuButNotFromAGame) {
    OpenFromTheMainScreen();
    auto& button = game.world.Find<engine::ui::Button>(base + "CloudSyncButton");
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(game.world.Find<engine::ui::Text>(base + "CloudSyncButton/Text").text(), "CLOUD SYNC");
    ASSERT_TRUE(Click("CloudSyncButton"));
    EXPECT_TRUE(CloudSyncPopup::Instance()->isOpen);
    // The popup is told that it was opened from the settings, which the test checks apart from the
    // popup being open.
    EXPECT_TRUE(CloudSyncPopup::Instance()->clickedCloudSyncButtonFromSettings);
    // Its guest button only closes it.
    ASSERT_TRUE(game.Click(played_game::kGuestButton));
    EXPECT_FALSE(CloudSyncPopup::Instance()->isOpen);

    OpenInMap("Map_City", Map::CITY, GameMode::PARKING);
    // Searches under the map's prefix, which OpenInMap has just set. GameObject::Find is used
    // because it returns null for a missing object, while the world's Find gives a reference.
    EXPECT_EQ(engine::GameObject::Find(base + "CloudSyncButton"), nullptr);
}

TEST_F(SettingsPlay, ADriftGameShowsDriftOnAndTheAssistsOffWithoutChangingTheSavedOnes) {
    // The saved values are the opposite of what a drift game shows, and they are set before
    // entering. That way the display cannot be right merely because it copies the record.
    game.Saved().SetDriftModeOn(false);
    game.Saved().SetAbsOn(true);
    game.Saved().SetEspOn(true);
    OpenInMap("Map_RaceTrack", Map::RACETRACK, GameMode::DRIFT);
    // The car the hub put at the first drift level's start.
    CarBehaviour* car = InGameManager::Instance()->localVehicleBehaviour.get();
    ASSERT_NE(car, nullptr);

    // The same behaviour number that the drift switch selects in free drive, here reached by the
    // game mode while the saved switch is off.
    EXPECT_EQ(car->CarController()->behaviorIndex(), 2);
    auto& drift = game.world.Find<engine::ui::Toggle>(base + "ControlsPage/DriftToggle");
    auto& abs = game.world.Find<engine::ui::Toggle>(base + "ControlsPage/ABSToggle");
    EXPECT_TRUE(drift.isOn());
    EXPECT_FALSE(abs.isOn());
    EXPECT_FALSE(Flip("ControlsPage/DriftToggle"));
    EXPECT_FALSE(Flip("ControlsPage/ESPToggle"));
    // The forced drift and the refused presses must leave no trace in the record, or the player's
    // next ordinary game would start with changed assists.
    EXPECT_FALSE(game.Saved().DriftModeOn());
    EXPECT_TRUE(game.Saved().AbsOn());
    EXPECT_TRUE(game.Saved().EspOn());
    // The race track has no traffic: its switch is locked and the saved choice kept.
    const bool traffic = game.Saved().TrafficOn();
    Tab("Gameplay");
    EXPECT_FALSE(Flip("GameplayPage/TrafficToggle"));
    // Compared with the value read before the press, so either default will do. The mountain
    // differs: there the saved switch itself is turned off.
    EXPECT_EQ(game.Saved().TrafficOn(), traffic);
}
