/*
 * Plays games of each mode up to the pause menu and checks what pausing does to the time scale,
 * the listener volume, the minimap and the menu's buttons, and that resuming puts it back. Rooms
 * and test drives are muted like the rest but keep time running. Time scale and volume are global
 * to the engine, so the settings screen and a level result that arrives during a pause are checked
 * against them too. The test-drive case goes on through the summary screen to the main menu.
 */
#include <gtest/gtest.h>

#include "Car/VehicleController.h"
#include "Game/MiniMapManager.h"
#include "Native/MultiplayerAdManager.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Windows/ParkingLevelCompletedScreen.h"
#include "UI/Windows/PauseScreen.h"
#include "UI/Windows/SettingsScreen.h"
#include "UI/Windows/TestDriveCompletedScreen.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/NumberFormat.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/UI/Windows/LevelScreensWorld.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// The driving interface's pause button, as the player presses it.
bool PressPause() {
    // Checked from left to right, so a missing interface or button gives false and fails the
    // caller's ASSERT.
    auto* buttons = ControllerButtons::Instance();
    return buttons && buttons->pauseButton &&
           buttons->pauseButton->gameObject().GetComponent<engine::ui::Button>()->Click();
}

bool MiniMapShown() {
    return MiniMapManager::Instance()->mainCanvas->enabled();
}

// An empty reference counts as not shown. activeSelf ignores the parents, so the answer also holds
// for a button whose menu is closed.
bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}
}  // namespace

TEST(PauseScreen, ThePauseButtonStopsAParkingLevelAndResumeRestoresTimeVolumeAndMiniMap) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    ASSERT_TRUE(PressPause());
    auto& pause = w.Screen<PauseScreen>();
    EXPECT_TRUE(pause.ContentShowing());
    EXPECT_TRUE(PauseScreen::isPaused.get());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0);
    EXPECT_FALSE(MiniMapShown());
    EXPECT_TRUE(Active(pause.restartButton));
    EXPECT_FALSE(Active(pause.leaveEventButton));
    EXPECT_TRUE(Active(pause.skipLevelButton));
    EXPECT_TRUE(pause.skipLevelButton->GetComponent<engine::ui::Button>()->IsInteractable());
    // Frames go on for a second below, but at time scale 0 the hub's clock must not move.
    const float clock = w.game.hub().timePassed;
    w.game.world.RunFor(1);
    EXPECT_FLOAT_EQ(w.game.hub().timePassed, clock) << "game time stands still";

    ASSERT_TRUE(w.Button<PauseScreen>("Panel/ResumeButton").Click());
    EXPECT_FALSE(pause.ContentShowing());
    EXPECT_FALSE(PauseScreen::isPaused.get());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1);
    EXPECT_TRUE(MiniMapShown());
}

// One row: the game to start, then what the open pause menu should show and do.
struct ModeCase {
    GameMode mode;
    Map map;
    int levelIndex;
    // 0 where the pause stops the game, 1 where it goes on behind the menu.
    float timeScale;
    // leaveEvent and skip are not compared for a test drive, and skipOn matters only where skip is
    // true. adsHeld is the expected MultiplayerAdManager pause, true for the room alone.
    bool leaveEvent, skip, skipOn, adsHeld;
};
class PauseByMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PauseByMode, StopsTimeAndShowsTheButtonsTheModeAllows) {
    const ModeCase c = GetParam();
    LevelScreensWorld w(c.mode, c.levelIndex, c.map);
    ASSERT_TRUE(w.started);
    auto& pause = w.Screen<PauseScreen>();
    // Read before the menu opens, because a test drive is expected to leave the button as it was.
    const bool skipBefore = Active(pause.skipLevelButton);
    pause.OpenPauseMenu();
    // The checks look at the state after a full frame, so an update that undid the pause would
    // show up.
    w.game.world.Step();
    EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    // Silent in each mode, even where time keeps running.
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0);
    if (c.mode == GameMode::TESTDRIVE) {
        EXPECT_EQ(Active(pause.skipLevelButton), skipBefore) << "a test drive changes no button";
    } else {
        EXPECT_TRUE(Active(pause.restartButton));
        // In a room a restart puts the car back on a spawn point, and says so.
        EXPECT_EQ(pause.restartButton->transform()
                      .Find("Text")
                      ->gameObject()
                      .GetComponent<engine::ui::Text>()
                      ->text(),
                  w.Text(c.mode == GameMode::MULTIPLAYER ? "restartMultiplayer" : "restart"));
        EXPECT_EQ(Active(pause.leaveEventButton), c.leaveEvent);
        EXPECT_EQ(Active(pause.skipLevelButton), c.skip);
    }
    // A button can be shown and still refuse clicks, as on a last level.
    if (c.skip) {
        EXPECT_EQ(pause.skipLevelButton->GetComponent<engine::ui::Button>()->IsInteractable(), c.skipOn);
    }
    EXPECT_EQ(MultiplayerAdManager::Instance()->isPaused, c.adsHeld);
    // Closing must restore time and release the ads whatever the mode was.
    pause.ClosePauseMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(MultiplayerAdManager::Instance()->isPaused);
}
// LevelScreensWorld sets up two drift levels, so at index 1 no level follows and the skip button
// is shown but off, while at index 0 it is on. The parking row at index 99 expects it off too.
INSTANTIATE_TEST_SUITE_P(
    , PauseByMode,
    ::testing::Values(ModeCase{GameMode::PARKING, Map::CITY, 99, 0, false, true, false, false},
                      ModeCase{GameMode::DRIFT, Map::MOUNTAIN, 1, 0, false, true, false, false},
                      ModeCase{GameMode::DRIFT, Map::MOUNTAIN, 0, 0, false, true, true, false},
                      ModeCase{GameMode::FREEDRIVE, Map::CITY, 0, 0, false, false, false, false},
                      ModeCase{GameMode::MULTIPLAYER, Map::CITY, 0, 1, false, false, false, true},
                      ModeCase{GameMode::TESTDRIVE, Map::RACETRACK, 0, 1, false, false, false, false}));

struct VolumeCase {
    bool music, sound;
    // The volume after resuming: 0 only when music and sound are both off, since either one needs
    // the listener.
    float volume;
};
class PauseResumeVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(PauseResumeVolume, FollowsTheSoundSettings) {
    const VolumeCase c = GetParam();
    LevelScreensWorld w(GameMode::FREEDRIVE);
    ASSERT_TRUE(w.started);
    auto settings = w.game.data()->SettingsData();
    settings->SetMusicOn(c.music);
    settings->SetSoundOn(c.sound);
    auto& pause = w.Screen<PauseScreen>();
    // Opened and closed with no frame between, so the volume has to be right as soon as the menu
    // closes.
    pause.OpenPauseMenu();
    pause.ClosePauseMenu();
    EXPECT_EQ(engine::audio::AudioListener::volume(), c.volume);
}
INSTANTIATE_TEST_SUITE_P(, PauseResumeVolume,
                         ::testing::Values(VolumeCase{false, true, 1}, VolumeCase{true, false, 1},
                                           VolumeCase{false, false, 0}));

TEST(PauseScreen, SettingsOpenFromThePauseMenuAndTheirBackButtonReturnsToIt) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    ASSERT_TRUE(PressPause());
    ASSERT_TRUE(w.Button<PauseScreen>("Panel/SettingsButton").Click());
    // Game time is at 0 throughout, so a change of screen that waited for it would not finish
    // within this second.
    w.game.world.RunFor(1);
    auto& settings = w.Screen<SettingsScreen>();
    EXPECT_TRUE(settings.ContentShowing());
    EXPECT_FALSE(w.Screen<PauseScreen>().ContentShowing());
    // The pause menu is hidden but the pause itself still holds.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0);
    ASSERT_TRUE(w.Button<SettingsScreen>("InGameBackButton").Click());
    w.game.world.RunFor(1);
    EXPECT_TRUE(w.Screen<PauseScreen>().ContentShowing());
    EXPECT_FALSE(settings.ContentShowing());
    EXPECT_TRUE(PauseScreen::isPaused.get());
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST(PauseScreen, AResultThatArrivesWhilePausedClosesThePauseMenuAndFinishesItsReveal) {
    LevelScreensWorld w(GameMode::PARKING);
    ASSERT_TRUE(w.started);
    ASSERT_TRUE(PressPause());
    // Reports the result straight to the hub, in place of parking the car. The pause must be
    // undone at once, as no frame runs before the next checks.
    w.game.hub().OnParkingLevelCompleted();
    EXPECT_FALSE(PauseScreen::isPaused.get());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1);
    EXPECT_TRUE(MiniMapShown());
    auto& screen = w.Screen<ParkingLevelCompletedScreen>();
    EXPECT_TRUE(screen.ContentShowing());
    EXPECT_FALSE(w.Screen<PauseScreen>().ContentShowing());
    // Time for the reveal to reach its end, where the buttons group becomes active.
    w.game.world.RunFor(3);
    EXPECT_TRUE(screen.buttonsGroup->gameObject().activeSelf());
}

TEST(TestDrive, PausingStopsTheCountdownButNotTheCarAndTheSummaryFollowsTheUnpausedTime) {
    LevelScreensWorld w(GameMode::TESTDRIVE, 0, Map::RACETRACK);
    ASSERT_TRUE(w.started);
    InGameManager& hub = w.game.hub();
    w.game.world.RunFor(1);
    ASSERT_TRUE(PressPause());
    const float left = hub.testDriveTimeLeft;
    // Longer than the whole 3 s drive, so a countdown that ran on would have opened the summary.
    w.game.world.RunFor(5);
    EXPECT_FLOAT_EQ(hub.testDriveTimeLeft, left);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0);
    auto& summary = w.Screen<TestDriveCompletedScreen>();
    EXPECT_FALSE(summary.ContentShowing());
    ASSERT_TRUE(w.Button<PauseScreen>("Panel/ResumeButton").Click());
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1);
    // Stops 0.1 s short of the end; the 0.2 s that follow carry the countdown past it.
    w.game.world.RunFor(left - 0.1f);
    EXPECT_FALSE(summary.ContentShowing());
    w.game.world.RunFor(0.2f);
    ASSERT_TRUE(summary.ContentShowing());
    EXPECT_TRUE(w.game.car()->CarController()->isGarageScene) << "the car is held";

    // The expected lines are built from the car being driven, so they follow its data instead of
    // fixed numbers.
    VehicleController& car = *w.game.car()->CarController();
    const std::string bullet = TestDriveCompletedScreen::kLinePrefix;
    // Still 3 s, although 5 s went by in the pause menu. This line has no prefix, unlike the
    // others.
    EXPECT_EQ(summary.testDurationText->text(), w.Text("testDuration") + ": 3s");
    EXPECT_EQ(summary.maxSpeedText->text(),
              bullet + w.Text("maxSpeed") + ": " + NumberFormat::EnUS().Format(car.maxSpeed) + "km/h");
    EXPECT_EQ(summary.gearsText->text(), bullet + w.Text("gears") + ": " + std::to_string(car.gears.size()));
    EXPECT_EQ(summary.massText->text(),
              bullet + w.Text("mass") + ": " +
                  NumberFormat::EnUS().Format(car.gameObject().GetComponent<engine::Rigidbody>()->mass()) +
                  " KG");
    // EnumName may give no value; the "?" stands in for it here.
    EXPECT_EQ(summary.drivetrainText->text(),
              bullet + std::string(EnumName(car.wheelTypeChoise).value_or("?")));
    // Enough for the finish menu to fade in fully before its button is pressed.
    w.game.world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(summary.finishMenu->GetComponent<engine::ui::CanvasGroup>()->alpha(), 1);

    ASSERT_TRUE(w.Button<TestDriveCompletedScreen>("FinishMenu/MainMenuButton").Click());
    // The scene changes over several frames, so this waits up to 30 s for the menu by name.
    EXPECT_TRUE(w.game.world.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }, 30));
}

// A listed name overrides the mass passed in: 1240 becomes 1000 or 950, while "Golf" keeps its
// 1240.
TEST(TestDriveCompletedScreen, NamedCarsShowTheirFixedMass) {
    EXPECT_EQ(TestDriveCompletedScreen::SummaryMass("AE86 Trueno", 1240), 1000);
    EXPECT_EQ(TestDriveCompletedScreen::SummaryMass("Tofas Sahin", 1240), 950);
    EXPECT_EQ(TestDriveCompletedScreen::SummaryMass("Golf", 1240), 1240);
}
