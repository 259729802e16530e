/*
 * Checks how audio sources play, end, mix and report, without listening to any sound. The tests
 * start clips and move the world on by fixed steps, then compare the playing state, position and
 * voices with sums done by hand. Volume, device history and time scale are reached through static
 * calls, so the tests lean on a new TestWorld for a known starting state. The last part covers the
 * clip catalogue read from JSON and the limits of the history.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClipCatalogue.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using namespace engine::audio;

namespace {
struct AudioTest : ::testing::Test {
    engine::testing::TestWorld world;
    // Play-on-awake is switched off so that nothing sounds until the test asks for it. The world's
    // scene owns the object; the reference is good only while that object lives.
    AudioSource& NewSource(const std::string& name = "Speaker") {
        auto& source = world.scene().CreateObject(name).AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        return source;
    }
};
}  // namespace

// A time scale of 0 freezes game time, so a position that still reaches 0.4 proves the source
// follows unscaled time. The fifth step of 0.1 brings it to the clip's 0.5 seconds, where playing
// ends and the position returns to 0.
TEST_F(AudioTest, APlayedClipStopsOnceItsLengthHasPassedOnTheRealClockEvenWhenPaused) {
    auto& source = NewSource();
    source.SetClip(AudioClip::Create("Horn", 0.5f));
    Time::SetTimeScale(0);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    world.RunFor(0.4f, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4f, 1e-4f);
    world.RunFor(0.1f, 0.1f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

// 2.5 seconds through a 1 second clip is two full rounds and a half, so the position reads 2.5 - 2
// = 0.5. A looping clip has no end of its own, hence the explicit Stop.
TEST_F(AudioTest, ALoopingClipKeepsPlayingAndWrapsItsPosition) {
    auto& source = NewSource();
    source.SetClip(AudioClip::Create("Music", 1.0f));
    source.SetLoop(true);
    source.Play();
    world.RunFor(2.5f, 0.25f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

// Each sound has its own voice: the clip and two clicks make three. After 0.2 seconds both clicks
// have run out and only the 10 second clip is left.
TEST_F(AudioTest, OneShotsOverlapTheClipAndEachOtherAndStopEndsThemAll) {
    auto& source = NewSource();
    source.SetClip(AudioClip::Create("Engine", 10.0f));
    source.Play();
    auto click = AudioClip::Create("Click", 0.2f);
    source.PlayOneShot(click);
    source.PlayOneShot(click, 0.5f);
    EXPECT_EQ(source.voices().size(), 3u);
    world.RunFor(0.2f, 0.1f);
    ASSERT_EQ(source.voices().size(), 1u);
    EXPECT_EQ(source.voices()[0].clip->name(), "Engine");

    // A fresh one-shot beside the running clip, so that Stop has both kinds of voice to end.
    source.PlayOneShot(click);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.voices().empty());
}

// No clip is set on the source here, so isPlaying() has to take one-shots into account and not
// just the main clip.
TEST_F(AudioTest, AOneShotAloneCountsAsPlayingUntilItEnds) {
    auto& source = NewSource();
    source.PlayOneShot(AudioClip::Create("Coin", 0.3f));
    EXPECT_TRUE(source.isPlaying());
    world.RunFor(0.2f, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    world.RunFor(0.1f, 0.1f);
    EXPECT_FALSE(source.isPlaying());
}

// At pitch 2 a 1 second clip lasts 1 / 2 = 0.5 seconds: after 0.4 the position is 0.8 and it still
// plays, and the next 0.1 finishes it.
TEST_F(AudioTest, PitchChangesHowLongAClipSounds) {
    auto& source = NewSource();
    source.SetClip(AudioClip::Create("Beep", 1.0f));
    source.SetPitch(2.0f);
    source.Play();
    world.RunFor(0.4f, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    world.RunFor(0.1f, 0.1f);
    EXPECT_FALSE(source.isPlaying());
}

// Position by position: 0.5 at pitch 1; then a quarter second at pace 2 adds 0.5, giving 1.0;
// three more add 1.5, and 2.5 wraps round the 2 second clip to 0.5. With the loop off, two steps
// lead to 1.5 and one more reaches 2.0, the end.
TEST_F(AudioTest, PitchAndLoopChangedWhileAClipPlaysTakeEffectFromTheNextFrame) {
    auto& source = NewSource();
    source.SetClip(AudioClip::Create("Siren", 2.0f));
    source.SetLoop(true);
    source.Play();
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    source.SetPitch(-2.0f);  // the pitch's size sets the pace
    world.Step(0.25f);
    EXPECT_NEAR(source.time(), 1.0f, 1e-4f);
    world.RunFor(0.75f, 0.25f);  // reaches the end and goes round
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    source.SetLoop(false);
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(source.time(), 1.5f, 1e-4f);
    world.Step(0.25f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.voices().empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDisablingStopsIt) {
    auto& go = world.scene().CreateObject("Radio");
    // The object is inactive before the component is added, which leaves time to set the clip
    // before play-on-awake acts. On an active object the source would wake without one.
    go.SetActive(false);
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(AudioClip::Create("Song", 5.0f));
    EXPECT_TRUE(source.playOnAwake());
    EXPECT_FALSE(source.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());

    // The capture has to exist before Play, since the warning is logged during that call. Playing
    // a disabled source is refused with a warning, not an exception.
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "can not play a disabled audio source"));
}

TEST_F(AudioTest, WhatIsHeardScalesWithVolumeMixerGroupsAndTheListener) {
    auto& source = NewSource();
    // Volume is held to at most 1, so 1.5 reads back as 1.
    source.SetVolume(1.5f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.SetVolume(0.8f);
    auto master = AudioMixerGroup::Create("Master");
    auto effects = AudioMixerGroup::Create("Effects", master);
    master->SetVolume(0.5f);
    effects->SetVolume(0.5f);
    source.SetOutputAudioMixerGroup(effects);
    AudioListener::SetVolume(0.5f);
    // Every stage multiplies: source 0.8, effects 0.5, its parent master 0.5 and listener 0.5 make
    // 0.1. Leaving out the parent group would give 0.2.
    EXPECT_FLOAT_EQ(source.audibleVolume(), 0.1f);
    // Muting the parent silences a source that is routed to the child group, and unmuting must
    // come before the listener check or that zero would prove nothing.
    master->SetMute(true);
    EXPECT_EQ(source.audibleVolume(), 0.0f);
    master->SetMute(false);
    AudioListener::SetVolume(0);
    EXPECT_EQ(source.audibleVolume(), 0.0f);
}

// The history notes the loudness at the start, the source's 0.5 times the one-shot's own 0.5,
// which is 0.25. It also takes the object's name, by which a test can tell sources apart.
TEST_F(AudioTest, TheDeviceHistoryShowsWhatStartedWithItsLoudness) {
    auto& source = NewSource("Sfx");
    source.SetVolume(0.5f);
    source.SetPitch(1.2f);
    source.PlayOneShot(AudioClip::Create("Back", 0.1f), 0.5f);
    auto history = AudioDevice::History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].object, "Sfx");
    EXPECT_EQ(history[0].clip, "Back");
    EXPECT_FLOAT_EQ(history[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(history[0].pitch, 1.2f);
    EXPECT_TRUE(history[0].oneShot);
}

// The first world leaves a silent listener and one history entry behind on purpose. Its block
// closes before the second world is made, so the two never overlap and the values seen belong to
// the new one.
TEST(AudioListener, AFreshWorldStartsAtFullVolumeWithAnEmptyHistory) {
    {
        engine::testing::TestWorld world;
        AudioListener::SetVolume(0);
        AudioDevice::Record({"x", "y", 1, 1, false, 0});
    }
    engine::testing::TestWorld world;
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(AudioDevice::History().empty());
}

TEST(AudioClipCatalogue, ClipsComeFromADataAssetAndABadCatalogueReadsAsNone) {
    // The process id in the folder name keeps test runs at the same time from writing over each
    // other's files.
    auto folder = std::filesystem::temp_directory_path() / ("curbside-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The name appears twice to fix the rule for duplicates: the first entry counts, so the length
    // read is 0.25 and not 9.
    std::ofstream(folder / "AudioClips.json")
        << R"({"clips": [{"name": "Back", "length": 0.25}, {"name": "Back", "length": 9}]})";
    // A negative length is enough to make the whole catalogue unusable; looking up its clip gives
    // null and the log names the catalogue.
    std::ofstream(folder / "BadClips.json") << R"({"clips": [{"name": "Back", "length": -1}]})";
    {
        engine::testing::TestWorld world({.resources = folder});
        auto back = AudioClipCatalogue::Load("Back");
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(back->length(), 0.25f);
        // Pointers are compared: loading the same name again must hand back the same clip, not an
        // equal one.
        EXPECT_EQ(AudioClipCatalogue::Load("Back"), back);
        EXPECT_EQ(AudioClipCatalogue::Load("Forward"), nullptr);
        LogCapture log;
        EXPECT_EQ(AudioClipCatalogue::Load("Back", "BadClips"), nullptr);
        EXPECT_TRUE(log.Contains("BadClips"));
    }
    std::filesystem::remove_all(folder);
}

// Uses the default resources instead of a temporary folder, so a sound missing from the game's own
// data fails here, with its name in the message.
TEST(AudioClipCatalogue, TheGamesCatalogueHasAClipForEverySoundEffectAndTheMusic) {
    engine::testing::TestWorld world;
    for (const char* name : {"Back", "Forward", "Swipe", "GoldMoneyEarn", "GoldLose", "PopupOpen",
                             "CustomizationEquip", "LevelFailed", "CameraShutter", "LevelSuccess",
                             "Countdown", "ParkCompleted", "ParkInProgress", "MenuMusic", "CityTraffic"}) {
        auto clip = AudioClipCatalogue::Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
    }
}

TEST_F(AudioTest, TheHistoryKeepsTheLatestStartsAndTheTickGoesOnPastASourceThatLeft) {
    auto& source = NewSource();
    const auto horn = AudioClip::Create("Horn", 0.5f);
    const auto bell = AudioClip::Create("Bell", 0.5f);
    // Fills the history to its limit, so the bell that follows is one too many: a horn drops off
    // the front and the size stays at kHistoryLength.
    for (size_t i = 0; i < AudioDevice::kHistoryLength; ++i) source.PlayOneShot(horn);
    source.PlayOneShot(bell);
    auto history = AudioDevice::History();
    ASSERT_EQ(history.size(), AudioDevice::kHistoryLength);
    EXPECT_EQ(history.back().clip, "Bell");
    EXPECT_EQ(history.front().clip, "Horn");

    // Three playing sources; the middle one goes before the tick.
    auto& first = NewSource("First");
    auto& second = NewSource("Second");
    auto& third = NewSource("Third");
    // Blip ends within the very step that must also pass over the destroyed source, so the set of
    // playing sources shrinks in two ways around one tick. Third must still move on exactly once
    // per step: 0.25, then 0.5, neither missed nor counted twice.
    first.SetClip(AudioClip::Create("Blip", 0.01f));
    second.SetClip(AudioClip::Create("Engine", 5.0f));
    third.SetClip(AudioClip::Create("Engine", 5.0f));
    for (AudioSource* s : {&first, &second, &third}) s->Play();
    DestroyImmediate(&second.gameObject());
    world.Step(0.25f);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_NEAR(third.time(), 0.25f, 1e-4f);
    world.Step(0.25f);
    EXPECT_NEAR(third.time(), 0.5f, 1e-4f);
}
