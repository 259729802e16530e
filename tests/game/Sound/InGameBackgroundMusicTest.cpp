#include <gtest/gtest.h>

#include "Sound/InGameBackgroundMusic.h"
#include "Sound/MusicSwitchEvent.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

TEST(InGameBackgroundMusic, TheCityAmbienceFollowsTheMusicSwitch) {
    engine::Event<> musicSwitch;
    engine::testing::TestWorld world;
    MusicSwitchEvent::find = [&] { return &musicSwitch; };
    auto record = GivePlayerRecord(world.scene());
    record->SettingsData()->SetMusicOn(false);

    auto& ambienceObject = world.scene().CreateObject("CityAmbience");
    auto& mixer = ambienceObject.AddComponent<engine::kits::CityAmbientMixer>();
    mixer.layers = {{engine::audio::AudioClip::Create("Traffic", 4.0f), 0.5f}};
    auto& music = world.scene().CreateObject("InGameBackgroundMusic").AddComponent<InGameBackgroundMusic>();
    music.cityAmbientMixer = &mixer;
    world.Step();
    EXPECT_TRUE(music.subscribed);
    EXPECT_FALSE(mixer.enabled());
    EXPECT_FALSE(mixer.isPlaying());

    record->SettingsData()->SetMusicOn(true);
    musicSwitch.Invoke();
    EXPECT_TRUE(mixer.enabled());
    EXPECT_TRUE(mixer.isPlaying());

    engine::Destroy(&music.gameObject());
    world.Step();
    EXPECT_TRUE(musicSwitch.empty());
}
