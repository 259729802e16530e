/*
 * Ties the city ambience of a game scene to the settings screen's music switch. The record starts
 * with music off, so the mixer must be disabled after the first frame although the component has
 * subscribed; turning the switch on then enables it. The objects are built while waking is
 * deferred, so the screen list and the ambience are complete before their components wake.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/SoundObjects.h"
#include "Sound/InGameBackgroundMusic.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/kits/CityAmbientMixer.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

TEST(InGameBackgroundMusic, TheCityAmbienceFollowsTheMusicSwitch) {
    engine::testing::TestWorld world;
    Initializer::Initialized = true;
    SceneDeterminer::SetSceneType(SceneType::Game);
    auto record = GivePlayerRecord(world.scene());
    record->SettingsData()->SetMusicOn(false);
    SettingsScreen* settings = nullptr;
    engine::kits::CityAmbientMixer* mixer = nullptr;
    InGameBackgroundMusic* music = nullptr;
    {
        engine::DeferAwake wiring;
        settings = &world.scene().CreateObject("SettingsScreen").AddComponent<SettingsScreen>();
        world.scene().CreateObject("WindowManagers").AddComponent<ScreenManager>().screens = {settings};
        AddCityAmbience(world.scene());
        auto& ambience = *engine::GameObject::Find("CityAmbience");
        mixer = ambience.GetComponent<engine::kits::CityAmbientMixer>();
        music = ambience.GetComponent<InGameBackgroundMusic>();
    }
    world.Step();
    EXPECT_TRUE(music->subscribed);
    EXPECT_FALSE(mixer->enabled());
    EXPECT_FALSE(mixer->isPlaying());

    settings->ChangeMusicOn(true);
    // No frame runs after the switch, so the mixer has to start within the call, without a fade to
    // wait for.
    EXPECT_TRUE(mixer->enabled());
    EXPECT_TRUE(mixer->isPlaying());

    engine::Destroy(&music->gameObject());
    world.Step();
    // Once destroyed, the component must leave no handler behind on the settings screen, which
    // lives on.
    EXPECT_TRUE(settings->onChangeMusicState.empty());
}
