#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Sound/InGameBackgroundMusic.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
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
        auto& ambienceObject = world.scene().CreateObject("CityAmbience");
        mixer = &ambienceObject.AddComponent<engine::kits::CityAmbientMixer>();
        mixer->layers = {{engine::audio::AudioClip::Create("Traffic", 4.0f), 0.5f}};
        music = &world.scene().CreateObject("InGameBackgroundMusic").AddComponent<InGameBackgroundMusic>();
        music->cityAmbientMixer = mixer;
    }
    world.Step();
    EXPECT_TRUE(music->subscribed);
    EXPECT_FALSE(mixer->enabled());
    EXPECT_FALSE(mixer->isPlaying());

    settings->ChangeMusicOn(true);
    EXPECT_TRUE(mixer->enabled());
    EXPECT_TRUE(mixer->isPlaying());

    engine::Destroy(&music->gameObject());
    world.Step();
    EXPECT_TRUE(settings->onChangeMusicState.empty());
}
