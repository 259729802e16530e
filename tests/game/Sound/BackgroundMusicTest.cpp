/*
 * Checks how the menu music fades in and out with the scene type, the game mode and the player's
 * music switch. The fixture first makes a record with music on and a settings screen; Build then
 * sets the scene type and adds the music object, so a test that changes the record or the mode
 * does so before Build. A fade takes about half a second, and the tests look at the volume halfway
 * and after the end. A fade-out's completion has to run exactly once, whether the fade ends, is
 * interrupted or loses its object.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/SoundObjects.h"
#include "Sound/BackgroundMusic.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using engine::audio::AudioSource;

namespace {
// The menu music's volume as the scenes author it.
constexpr float kVolume = 0.6f;

struct Music : ::testing::Test {
    engine::testing::TestWorld world;
    SettingsScreen* settings = nullptr;
    BackgroundMusic* music = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record;

    void SetUp() override {
        Initializer::Initialized = true;
        record = GivePlayerRecord(world.scene());
        record->SettingsData()->SetMusicOn(true);
        // The scene's settings screen, whose music switch the music objects follow.
        engine::DeferAwake wiring;
        settings = &world.scene().CreateObject("SettingsScreen").AddComponent<SettingsScreen>();
        // Waking waits until the end of the scope, so the manager already has its list of screens
        // when it wakes.
        world.scene().CreateObject("WindowManagers").AddComponent<ScreenManager>().screens = {settings};
    }
    // What the settings screen does when the player flips the music switch.
    void SwitchMusic(bool on) { settings->ChangeMusicOn(on); }

    // The music object as the scenes author it: the looping menu clip at kVolume.
    void Build(SceneType scene) {
        SceneDeterminer::SetSceneType(scene);
        engine::DeferAwake wiring;
        AddMenuMusic(world.scene());
        // The object is looked up by name, so an earlier music object must be destroyed before
        // Build is called again.
        auto& go = *engine::GameObject::Find("BackgroundMusic");
        source = go.GetComponent<AudioSource>();
        music = go.GetComponent<BackgroundMusic>();
    }
};
}  // namespace

TEST_F(Music, WakingSilencesTheSourceAndRemembersItsVolume) {
    Build(SceneType::Splash);
    EXPECT_FLOAT_EQ(music->maxVolume, kVolume);
    EXPECT_EQ(source->volume(), 0.0f);
    // The source is at volume 0 by now; reading it a second time must not replace the remembered
    // 0.6 with 0.
    music->AdjustMaxVolume();
    EXPECT_FLOAT_EQ(music->maxVolume, kVolume);
}

TEST_F(Music, TheMainMenuFadesTheLoopInOnRealTimeAlsoWhilePaused) {
    Build(SceneType::MainMenu);
    // With a time scale of 0 game time stands still, so a fade that ran on it would never leave
    // silence.
    engine::Time::SetTimeScale(0);
    world.Step();
    EXPECT_TRUE(music->subscribed);
    EXPECT_TRUE(source->isPlaying());
    world.RunFor(0.25f);
    // Half of a half-second fade gives 0.3; the tolerance of 0.03 leaves room for a frame more or
    // less.
    EXPECT_NEAR(source->volume(), kVolume / 2, 0.03f);
    world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(source->volume(), kVolume);
    EXPECT_FALSE(music->tween.IsActive());
}

TEST_F(Music, OtherScenesNeitherSubscribeNorPlay) {
    Build(SceneType::Splash);
    world.Step();
    EXPECT_FALSE(music->subscribed);
    EXPECT_FALSE(source->isPlaying());
    // The event is raised directly, to show that music which didn't subscribe doesn't react to the
    // switch.
    settings->onChangeMusicState.Invoke();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Music, AFadeOutStopsTheSourceAndThenRunsItsCompletion) {
    Build(SceneType::MainMenu);
    world.RunFor(0.6f);
    int completed = 0;
    music->FadeOut([&] {
        // Checked inside the callback, because the source must have stopped before the completion
        // runs, not just by the end of the frame.
        EXPECT_FALSE(source->isPlaying());
        ++completed;
    });
    // At 0.4 seconds the fade is still under way; the further 0.2 carry it past its end.
    world.RunFor(0.4f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(source->isPlaying());
    world.RunFor(0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(Music, SilentMusicStillCompletesTheLoadersFadeOut) {
    Build(SceneType::Splash);
    world.Step();
    bool completed = false;
    music->FadeOut([&] { completed = true; });
    // The source never played, yet a caller that waits for the fade-out must still be released,
    // here within one second.
    EXPECT_TRUE(world.RunUntil([&] { return completed; }, 1.0f));
}

TEST_F(Music, AFadeInDuringAFadeOutKeepsTheMusicAndStillCompletesTheFadeOut) {
    Build(SceneType::MainMenu);
    world.RunFor(0.6f);
    int completed = 0;
    music->FadeOut([&] { ++completed; });
    world.RunFor(0.25f);
    music->FadeIn();
    // The fade-in completes the interrupted fade-out during the call, so its caller doesn't wait
    // for an end that won't come. The count is checked again later to show that it isn't completed
    // twice.
    EXPECT_EQ(completed, 1);
    world.RunFor(0.6f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), kVolume);
    EXPECT_EQ(completed, 1);
}

TEST_F(Music, AFadeOutCompletesWhenTheMusicObjectGoesAwayMeanwhile) {
    Build(SceneType::MainMenu);
    world.RunFor(0.6f);
    int completed = 0;
    music->FadeOut([&] { ++completed; });
    engine::Destroy(&music->gameObject());
    // Destruction is followed by a frame before the check, and the second after it shows that no
    // late completion arrives.
    world.Step();
    EXPECT_EQ(completed, 1);
    world.RunFor(1.0f);
    EXPECT_EQ(completed, 1);
    // The music must also take its handler off the event, which would otherwise call into a
    // destroyed object.
    EXPECT_TRUE(settings->onChangeMusicState.empty());
}

TEST_F(Music, WithoutASourceTheFadeOutCompletesAtOnce) {
    SceneDeterminer::SetSceneType(SceneType::Splash);
    auto& bare = world.scene().CreateObject("Bare").AddComponent<BackgroundMusic>();
    bool completed = false;
    bare.FadeOut([&] { completed = true; });
    // No frame runs in between, so the completion has to come from within FadeOut itself.
    EXPECT_TRUE(completed);
}

TEST_F(Music, TurningTheMusicOffFadesItOutAndOnAgainFadesItInFromSilence) {
    Build(SceneType::MainMenu);
    world.RunFor(0.6f);
    SwitchMusic(false);
    world.RunFor(0.25f);
    EXPECT_NEAR(source->volume(), kVolume / 2, 0.03f);
    EXPECT_TRUE(source->isPlaying());
    world.RunFor(0.3f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->volume(), 0.0f);

    SwitchMusic(true);
    EXPECT_TRUE(source->isPlaying());
    // The fade-out ran to its end and stopped the source, so the loop starts again from its
    // beginning.
    EXPECT_EQ(source->time(), 0.0f);
    world.RunFor(0.55f);
    EXPECT_FLOAT_EQ(source->volume(), kVolume);
}

TEST_F(Music, SwitchingOnDuringTheFadeOutKeepsTheLoopPlayingAndRisesAgain) {
    Build(SceneType::MainMenu);
    world.RunFor(0.6f);
    SwitchMusic(false);
    world.RunFor(0.25f);
    const float position = source->time();
    SwitchMusic(true);
    world.RunFor(0.3f);
    EXPECT_TRUE(source->isPlaying());
    // A restart would leave the clip only about 0.3 seconds in, short of the roughly 0.85 seconds
    // played before the switch.
    EXPECT_GT(source->time(), position);
    world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(source->volume(), kVolume);
}

TEST_F(Music, AMenuWithTheMusicOffStaysSilent) {
    record->SettingsData()->SetMusicOn(false);
    Build(SceneType::MainMenu);
    world.RunFor(1.0f);
    // Silent menu music still subscribes, so that it hears the switch being turned on later.
    EXPECT_TRUE(music->subscribed);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Music, OnlyDriftGamesHaveMusicInTheMapScenes) {
    auto& modes = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    // The mode is set before Build, as the music decides from it whether to subscribe and play.
    modes.gameMode = GameModeManager::GameMode::PARKING;
    Build(SceneType::Game);
    world.RunFor(0.6f);
    EXPECT_FALSE(music->subscribed);
    EXPECT_FALSE(source->isPlaying());
    bool completed = false;
    music->FadeOut([&] { completed = true; });
    EXPECT_TRUE(world.RunUntil([&] { return completed; }, 1.0f));

    engine::Destroy(&music->gameObject());
    world.Step();
    modes.gameMode = GameModeManager::GameMode::DRIFT;
    Build(SceneType::Game);
    world.RunFor(0.6f);
    EXPECT_TRUE(music->subscribed);
    EXPECT_TRUE(source->isPlaying());
}

TEST(MusicAndSettings, TheSettingsScreensMusicSwitchFadesTheMenuMusicOut) {
    engine::testing::TestWorld world;
    auto record = GivePlayerRecord(world.scene());
    record->SettingsData()->SetMusicOn(true);
    Initializer::Initialized = true;
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    AudioSource* source = nullptr;
    {
        engine::DeferAwake wiring;
        auto& settings = world.scene().CreateObject("SettingsScreen").AddComponent<SettingsScreen>();
        world.scene().CreateObject("WindowManagers").AddComponent<ScreenManager>().screens = {&settings};
        AddMenuMusic(world.scene());
        source = engine::GameObject::Find("BackgroundMusic")->GetComponent<AudioSource>();
    }
    world.RunFor(2.0f);
    ASSERT_TRUE(source->isPlaying());
    ASSERT_NE(SettingsScreen::InstanceOrNone(), nullptr);
    SettingsScreen::InstanceOrNone()->ChangeMusicOn(false);
    world.RunFor(2.0f);
    // Either a stopped source or one at volume 0 passes, since both are silent to the player.
    EXPECT_FALSE(source->isPlaying() && source->volume() > 0.0f);
}
