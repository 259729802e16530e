/*
 * Tests the pool of audio sources behind the game's sound effects. Play looks up an entry by its
 * type, takes a source that is free and gives it the entry's clip and pitch; with none free the
 * first source is shared. The started flag and the player's sound switch are checked before the
 * lookup, so a blocked call is silent even for a type that would otherwise throw. SetUp turns both
 * on, and the tests turn off the one they study.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Sound/SFXManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using engine::audio::AudioClip;
using engine::audio::AudioDevice;

namespace {
struct SoundEffects : ::testing::Test {
    engine::testing::TestWorld world;
    SFXManager* sfx = nullptr;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record;

    void SetUp() override {
        Initializer::Initialized = true;
        record = GivePlayerRecord(world.scene());
        record->SettingsData()->SetSoundOn(true);
        auto& go = world.scene().CreateObject("SFXManager");
        sfx = &go.AddComponent<SFXManager>();
        // The table has Forward twice with different pitches, to show which entry wins, and
        // PopupOpen without a clip; Swipe is left out on purpose for the error tests.
        sfx->audioClips = {{ClipType::Back, AudioClip::Create("Back", 0.3f), 1.0f},
                           {ClipType::Forward, AudioClip::Create("Forward", 0.3f), 1.2f},
                           {ClipType::Forward, AudioClip::Create("ForwardSecond", 0.3f), 0.8f},
                           {ClipType::PopupOpen, nullptr, 1.0f}};
        world.Step();
    }
};
}  // namespace

TEST_F(SoundEffects, ThePoolHoldsThreeSilentSourcesFromTheStart) {
    ASSERT_EQ(sfx->sources.size(), 3u);
    for (auto& source : sfx->sources) {
        EXPECT_FALSE(source->playOnAwake());
        EXPECT_FALSE(source->isPlaying());
        // The sources sit on the manager's own object.
        EXPECT_EQ(&source->gameObject(), &sfx->gameObject());
    }
}

TEST_F(SoundEffects, EachSoundTakesTheFirstFreeSourceAndItsEntrysPitch) {
    sfx->Play(ClipType::Back);
    sfx->Play(ClipType::Forward);
    EXPECT_TRUE(sfx->sources[0]->isPlaying());
    EXPECT_TRUE(sfx->sources[1]->isPlaying());
    EXPECT_FALSE(sfx->sources[2]->isPlaying());
    // Two entries with one type: the first is played.
    EXPECT_EQ(sfx->sources[1]->voices()[0].clip->name(), "Forward");
    EXPECT_FLOAT_EQ(sfx->sources[1]->pitch(), 1.2f);
    // Back lasts 0.3 seconds at pitch 1, so after 0.5 the first source is free and is taken again
    // before the unused third.
    world.RunFor(0.5f);
    EXPECT_FALSE(sfx->sources[0]->isPlaying());
    sfx->Play(ClipType::Back);
    EXPECT_TRUE(sfx->sources[0]->isPlaying());
}

TEST_F(SoundEffects, WithEverySourceBusyTheFirstPlaysOverWhatItPlays) {
    sfx->Play(ClipType::Back);
    sfx->Play(ClipType::Back);
    sfx->Play(ClipType::Back);
    sfx->Play(ClipType::Forward);
    EXPECT_EQ(sfx->sources.size(), 3u);
    // The new sound is added as a second voice, so the Back already playing there isn't cut off.
    ASSERT_EQ(sfx->sources[0]->voices().size(), 2u);
    EXPECT_EQ(sfx->sources[0]->voices()[1].clip->name(), "Forward");
    // Pitch belongs to the source, so the Back that still plays on it now has 1.2 as well.
    EXPECT_FLOAT_EQ(sfx->sources[0]->pitch(), 1.2f);
}

TEST_F(SoundEffects, AMissingEntryOrClipStopsTheCallerWithItsMessage) {
    try {
        sfx->Play(ClipType::Swipe);
        // Reached only if Play returns, so a missing exception can't pass unnoticed.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SFXManager.Play ClipType not found : Swipe");
    }
    try {
        sfx->Play(ClipType::PopupOpen);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SFXManager.Play Clip is null : PopupOpen");
    }
}

TEST_F(SoundEffects, NothingPlaysBeforeTheGameWasStartedProperly) {
    Initializer::Initialized = false;
    // Swipe has no entry and would throw in a started game; its silence shows that the flag is
    // tested first.
    EXPECT_NO_THROW(sfx->Play(ClipType::Swipe));
    sfx->Play(ClipType::Back);
    EXPECT_TRUE(AudioDevice::History().empty());
}

TEST_F(SoundEffects, TheSoundSwitchGatesEveryEffect) {
    record->SettingsData()->SetSoundOn(false);
    EXPECT_NO_THROW(sfx->Play(ClipType::Swipe));
    sfx->Play(ClipType::Back);
    EXPECT_TRUE(AudioDevice::History().empty());
    record->SettingsData()->SetSoundOn(true);
    sfx->Play(ClipType::Back);
    // Exactly one entry: the calls made while the switch was off aren't caught up later.
    ASSERT_EQ(AudioDevice::History().size(), 1u);
    EXPECT_EQ(AudioDevice::History()[0].clip, "Back");
    EXPECT_TRUE(AudioDevice::History()[0].oneShot);
}
